// The first state of the game scene: starts the background track and tells everybody to close
// their eyes, then hands over to the Mayor.
#pragma once

#include "night/GameState.h"

namespace hg {

class NightState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine Night();
};

}  // namespace hg
