// The werewolves' turn: they wake and see the magic word, or, in the speed-words variant of the
// Deluxe edition, pick one of its letters (confirmed with a button; with two players the first
// tap is final). Then they close their eyes.
#pragma once

#include "night/GameState.h"

namespace hg {

class PartialWordCharacterButton;
class Settings;

class WerewolfState : public GameState {
 public:
  float hurryTime = 10;
  bool confirmButtonClicked = false;
  Settings* settings = nullptr;

  void OnFirstFrame() override;
  void OnPartialWordCharacterButtonClicked(PartialWordCharacterButton* button);
  void OnConfirmButtonClicked();

 private:
  Routine Werewolf();
  Routine PickLetter(std::string key);
};

}  // namespace hg
