// The Doppelganger's turn: it taps another player's card and acts as that role for the night (it
// sees the word or letters, or joins the masons or the werewolves, or only hears what it became).
#pragma once

#include "night/GameState.h"

namespace hg {

class DoppelgangerState : public GameState {
 public:
  using GameState::GameState;
  float roleDelayTime = 10;

  void OnFirstFrame() override;
  void OnRoleButtonClicked(RoleButton* roleButton) override;

 private:
  Routine Doppelganger();
  Routine ActAsCopiedRole();
  Routine ApprenticeStep();
};

template <>
struct NightStateOf<Role::Doppelganger> {
  using Type = DoppelgangerState;
};

}  // namespace hg
