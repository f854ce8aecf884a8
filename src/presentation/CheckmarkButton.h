// The checked look of a choice in a list (a difficulty, a word list, a language): the checkmark is
// drawn only when checked, and the mark and the label take the checked or unchecked colour.
#pragma once

#include "platform/Ui.h"

namespace hg {

class CheckmarkButton {
 public:
  Element* checkmarkImage = nullptr;
  Element* labelText = nullptr;
  Color checkedColor{1, 1, 1, 1};
  Color uncheckedColor{1, 1, 1, 0.5f};

  void SetCheckmarkState(bool state) const;
  bool IsChecked() const { return checkmarkImage && checkmarkImage->active(); }
};

}  // namespace hg
