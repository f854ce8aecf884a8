// Key state across frames.
#include "platform/Keys.h"

namespace hg {

void Keys::SetDown(Key key, bool down) {
  State& s = state_[Index(key)];
  if (down) {
    if (!s.held) s.wentDown = true;
    s.held = true;
    s.releasePending = false;
  } else if (s.wentDown) {
    s.releasePending = true;  // pressed and released between two frames: let one frame see it
  } else {
    s.held = false;
  }
}

bool Keys::TakeBackStep() {
  if (!IsHeld(Key::Back) || backStepTaken_) return false;
  backStepTaken_ = true;
  return true;
}

bool Keys::Pending() const {
  for (const State& s : state_)
    if (s.held || s.wentDown || s.releasePending) return true;
  return false;
}

void Keys::EndFrame() {
  backStepTaken_ = false;
  for (State& s : state_) {
    s.wentDown = false;
    if (s.releasePending) {
      s.held = false;
      s.releasePending = false;
    }
  }
}

}  // namespace hg
