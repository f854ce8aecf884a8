// Checkmark looks.
#include "presentation/CheckmarkButton.h"

namespace hg {

void CheckmarkButton::SetCheckmarkState(bool state) const {
  const Color& c = state ? checkedColor : uncheckedColor;
  if (checkmarkImage) {
    checkmarkImage->SetActive(state);
    checkmarkImage->SetColor(c);
  }
  labelText->SetColor(c);
  // The state belongs to the button that holds the label (the row a player taps).
  for (Element* e = labelText; e; e = e->parent()) {
    if (e->type() == ElementType::Button) {
      e->SetChecked(state);
      break;
    }
  }
}

}  // namespace hg
