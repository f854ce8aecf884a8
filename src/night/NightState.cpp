// The start of the night.
#include "night/NightState.h"

#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg {

void NightState::OnFirstFrame() {
  StartRoutine(Night());
}

Routine NightState::Night() {
  game().PlayBackgroundAudio();
  gamePanel->SetActiveButtons(false, true, false, false, false, false);
  gamePanel->ShowMiddleCenterText("everyone_close", 100);
  co_await Play("everyone_close");
  ShowOnPhones(false, Sight::Nothing);
  game().LoadDaytimeMusic();
  gamePanel->HideMiddleCenterText();
  EndTurn();
}

}  // namespace hg
