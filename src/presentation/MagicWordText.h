// The label that shows the chosen magic word on the game screen (once left, once right).
#pragma once

#include <string>

#include "platform/Ui.h"

namespace hg {

struct MagicWordText {
  Element* textLabel = nullptr;
  std::string Text() const { return textLabel ? textLabel->text() : std::string(); }
  void SetText(const std::string& text) {
    if (textLabel) textLabel->SetText(text);
  }
};

}  // namespace hg
