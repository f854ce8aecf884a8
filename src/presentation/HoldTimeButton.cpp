// Hold detection on a button.
#include "presentation/HoldTimeButton.h"

#include "frame/Engine.h"

namespace hg {

// Counts a press down from holdTime in frame time and raises the event when it runs out.
void HoldTimeButton::SetButton(Element* button) {
  button_ = button;
  button->onPress.Add([this] { OnPointerDown(); });
  button->onRelease.Add([this] { OnPointerUp(); });
}

void HoldTimeButton::OnPointerDown() {
  isHolding = true;
  holdTimer = holdTime;
}

void HoldTimeButton::OnPointerUp() {
  isHolding = false;
}

void HoldTimeButton::OnUpdate() {
  // An expired timer stays at or below zero, so the event is not repeated until the next press
  // refills it.
  if (!isHolding || holdTimer <= 0) return;
  holdTimer -= engine().time().deltaTime;
  if (holdTimer <= 0) onHoldTimeExpired.Raise();
}

}  // namespace hg
