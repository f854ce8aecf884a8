// The werewolves' turn: they wake and see the magic word, or, in the speed-words variant of the
// Deluxe edition, pick one of its letters (confirmed with a button; with two players the first
// tap is final). Then they close their eyes.
#pragma once

#include "night/GameState.h"

namespace hg {

class PartialWordCharacterButton;

class WerewolfState : public GameState {
 public:
  // Takes the game screen's confirm button.
  explicit WerewolfState(const GameStateDeps& deps);
  float hurryTime = 10;
  bool confirmButtonClicked = false;

  void OnFirstFrame() override;
  void OnPartialWordCharacterButtonClicked(PartialWordCharacterButton* button);
  void OnConfirmButtonClicked();

 private:
  Routine Werewolf();
  Routine PickLetter(std::string key);
};

template <>
struct NightStateOf<Role::Werewolf> {
  using Type = WerewolfState;
};

}  // namespace hg
