// The keys the app reads: the platform back key (Escape on a keyboard, the browser's history back,
// a phone's back gesture) and the screenshot key. A backend reports changes between frames; the
// frame loop's backend calls EndFrame after every frame, so "went down" holds for exactly one
// frame and a press released before the next frame is still seen as held in that frame.
#pragma once

namespace hg {

enum class Key { Back, S, Count };

class Keys {
 public:
  bool IsHeld(Key key) const { return state_[Index(key)].held; }
  bool WentDown(Key key) const { return state_[Index(key)].wentDown; }

  // One back step per frame while the back key is held (a long press walks back along the
  // screens, one per frame): true when it is held and no screen has taken a step in this frame
  // yet; the caller then takes one. A screen that becomes current during a frame waits for the
  // next.
  bool TakeBackStep();

  // A key is held or went down or up since the last frame: the next frame is needed at once
  // (a held back key takes a step every frame).
  bool Pending() const;

  // From the backend.
  void SetDown(Key key, bool down);
  void EndFrame();

 private:
  struct State {
    bool held = false;
    bool wentDown = false;
    bool releasePending = false;
  };
  static int Index(Key key) { return static_cast<int>(key); }
  State state_[static_cast<int>(Key::Count)];
  bool backStepTaken_ = false;
};

}  // namespace hg
