// Long-press detection.
#include "presentation/LongClickButton.h"

#include "frame/Engine.h"

namespace hg {

// Adds up frame time while the button is pressed and raises the long click at the limit.
void LongClickButton::SetButton(Element* button) {
  button_ = button;
  button->onPress.Add([this] { OnPointerDown(); });
  button->onRelease.Add([this] { OnPointerUp(); });
}

void LongClickButton::OnPointerUp() {
  pointerDownTimer = 0;
  pointerDown = false;
}

void LongClickButton::OnUpdate() {
  if (!pointerDown) return;
  pointerDownTimer += engine().time().deltaTime;
  if (pointerDownTimer >= requiredHoldtime) {
    // Resetting before raising means one press cannot raise the event again on the next frame.
    OnPointerUp();
    onLongClick.Raise();
  }
}

}  // namespace hg
