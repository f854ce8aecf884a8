// A button with an extra hold event: holding it down for holdTime seconds raises onHoldTimeExpired
// once, while the finger is still down; releasing earlier cancels it. The ordinary click is not
// suppressed. Timed in frame time, so it works while a game is paused.
#pragma once

#include "frame/Object.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace hg {

class HoldTimeButton : public Component {
 public:
  float holdTime = 1.0f;
  Event<> onHoldTimeExpired;

  // The button whose press and release are watched.
  void SetButton(Element* button);
  Element* button() const { return button_; }

  void OnPointerDown();
  void OnPointerUp();
  void OnUpdate() override;
  float NextFrameDue() const override {
    return isHolding && holdTimer > 0 ? holdTimer : kNoFrameDue;
  }
  // A press does not survive the screen going away (its release would never arrive).
  void OnDeactivate() override { isHolding = false; }

 private:
  Element* button_ = nullptr;
  float holdTimer = 0;
  bool isHolding = false;
};

}  // namespace hg
