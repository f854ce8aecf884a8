// Checkmark looks.
#include "presentation/CheckmarkButton.h"

namespace hg {

// Applies the checked look; the mark is optional, but the label is used without a check.
void CheckmarkButton::SetCheckmarkState(bool state) const {
  const Color& c = state ? checkedColor : uncheckedColor;
  if (checkmarkImage) {
    checkmarkImage->SetActive(state);
    checkmarkImage->SetColor(c);
  }
  labelText->SetColor(c);
}

}  // namespace hg
