// A long-press detector beside a button: a press held for requiredHoldtime seconds raises
// onLongClick once, then the detector resets until the finger is lifted and pressed again.
#pragma once

#include <algorithm>

#include "frame/Object.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace hg {

class LongClickButton : public Component {
 public:
  float requiredHoldtime = 1.0f;
  Event<> onLongClick;

  void SetButton(Element* button);
  Element* button() const { return button_; }

  void OnPointerDown() { pointerDown = true; }
  void OnPointerUp();
  void OnUpdate() override;
  float NextFrameDue() const override {
    return pointerDown ? std::max(requiredHoldtime - pointerDownTimer, 0.0f) : kNoFrameDue;
  }
  void OnDeactivate() override { OnPointerUp(); }

 private:
  Element* button_ = nullptr;
  bool pointerDown = false;
  float pointerDownTimer = 0;
};

}  // namespace hg
