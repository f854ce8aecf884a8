// The step of the pausable game clock `clock` for this frame: 0 while the game is paused. Every
// timer and animation of a game counts down by it. Without a clock (a screen tested on its own) it
// is the frame step, so nothing waits for ever.
#pragma once

#include "frame/Engine.h"
#include "model/PlayTime.h"

namespace hg {

inline float GameDeltaTime(const PlayTime* clock) {
  if (clock) return clock->DeltaTime();
  Engine* engine = Engine::Current();
  return engine ? engine->time().deltaTime : 0.0f;
}

}  // namespace hg
