// A pulsing mark shown while something loads: its scale shrinks to scaleMin, grows back to
// scaleMax and repeats while the mark is shown, at `speed` scale units per second of frame time.
#pragma once

#include "frame/Object.h"
#include "platform/Ui.h"

namespace hg {

class LoadingIndicator : public Component {
 public:
  Element* mark = nullptr;
  float scaleMin = 0.8f;
  float scaleMax = 1.0f;
  float speed = 0.5f;

  void OnFirstFrame() override;
  void OnUpdate() override;
  // It pulses on every frame while shown.
  float NextFrameDue() const override {
    return mark && mark->ActiveInHierarchy() ? 0 : kNoFrameDue;
  }

 private:
  float scaleTo = 1.0f;
};

}  // namespace hg
