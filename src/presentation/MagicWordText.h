// The label that shows the chosen magic word on the game screen (once left, once right).
#pragma once

#include <string>

#include "platform/Ui.h"

namespace hg {

struct MagicWordText {
  Element* textLabel = nullptr;
  std::string Text() const { return textLabel->text(); }
  void SetText(const std::string& text) { textLabel->SetText(text); }
};

}  // namespace hg
