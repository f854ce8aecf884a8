// The start of the night.
#include "night/NightState.h"

#include "night/Game.h"
#include "night/GamePanel.h"
#include "room/RoomHost.h"

namespace hg {

// Runs the opening narration as a routine that keeps its caption up while the line plays and ends
// the turn only after that.
void NightState::OnFirstFrame() {
  StartRoutine(Night());
}

Routine NightState::Night() {
  game().PlayBackgroundAudio();
  gamePanel->SetActiveButtons(false, true, false, false, false, false);
  // With phones at the table every player first looks at their card on their own phone (after
  // Play again too: the table is dealt anew).
  if (PhonesJoined()) {
    TableMoment dealt;
    dealt.phase = TableMoment::Phase::Deal;
    ShowOnPhones(dealt);
    gamePanel->ShowMiddleCenterText("phones_look_at_cards", 100);
    co_await WaitUntil{[this] { return room->AllLooked(); }};
    gamePanel->HideMiddleCenterText();
  }
  gamePanel->ShowMiddleCenterText("everyone_close", 100);
  co_await Play("everyone_close");
  ShowOnPhones(false, Sight::Nothing);
  game().LoadDaytimeMusic();
  gamePanel->HideMiddleCenterText();
  EndTurn();
}

}  // namespace hg
