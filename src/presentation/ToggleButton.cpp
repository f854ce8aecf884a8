// Toggle looks.
#include "presentation/ToggleButton.h"

namespace hg {

void ToggleButton::SetToggleButtonState(bool state) const {
  button->SetSprite(state ? enabledSprite : disabledSprite);
  Color c = button->color();
  c.a = state ? enabledAlpha : disabledAlpha;
  button->SetColor(c);
  button->SetChecked(state);
}

// The look is read back from the button itself: on needs both the enabled image and an opacity
// exactly equal to enabledAlpha.
bool ToggleButton::IsOn() const {
  return button->sprite() == enabledSprite && button->color().a == enabledAlpha;
}

}  // namespace hg
