// The step of the pausable game clock `clock` for this frame: 0 while the game is paused. Every
// timer and animation of a game counts down by it. Without a clock (a screen tested on its own) it
// is the frame step, so nothing waits for ever.
#pragma once

#include <algorithm>

#include "frame/Engine.h"
#include "model/PlayTime.h"

namespace hg {

// How long a timer with `seconds` left on the game clock lets the frame loop sleep (NextFrameIn):
// until something else happens while the game is paused, since the clock stands.
inline float GameDue(const PlayTime* clock, float seconds) {
  return clock && clock->isPaused ? kNoFrameDue : std::max(seconds, 0.0f);
}

inline float GameDeltaTime(const PlayTime* clock) {
  if (clock) return clock->DeltaTime();
  Engine* engine = Engine::Current();
  return engine ? engine->time().deltaTime : 0.0f;
}

}  // namespace hg
