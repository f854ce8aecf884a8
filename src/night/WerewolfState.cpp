// The werewolves' turn and the speed-words letter pick.
#include "night/WerewolfState.h"

#include "model/GameClock.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/NarrationKeys.h"
#include "platform/Log.h"
#include "presentation/PartialWord.h"

namespace hg {

WerewolfState::WerewolfState(const GameStateDeps& deps) : GameState(deps) {
  deps.panel.confirmButton->onClick.Add([this] { OnConfirmButtonClicked(); });
}

void WerewolfState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->werewolfRoles.front();
  StartRoutine(Werewolf());
}

Routine WerewolfState::Werewolf() {
  const std::string key = WerewolfKey(session->WerewolfCount());
  co_await Wake(key + "_wake");
  if (session->edition == Edition::Deluxe && session->speedwordsEnabled)
    co_await PickLetter(key);
  else
    co_await Word();
  co_await Close(key + "_close");
  EndTurn();
}

Routine WerewolfState::PickLetter(std::string key) {
  const bool twoPlayers = session->playerCount == 2;
  gamePanel->partialWord->ShowAllCharacters();
  gamePanel->ShowPartialWord();
  // A two-player pick has no confirm button; one werewolf is spoken to in the singular.
  gamePanel->ShowLowerCenterText(twoPlayers ? TwoPlayerKey("werewolf_tap") : "werewolf_tap",
                                 {session->WerewolfCount() == 1 ? "true" : "false"}, 90);
  co_await Play(twoPlayers ? TwoPlayerKey("werewolf_tap") : key + "_tap");
  gamePanel->partialWord->AddOnClickListener(
      this, [this](PartialWordCharacterButton* b) { OnPartialWordCharacterButtonClicked(b); });
  float hurryTimer = hurryTime;
  bool hurried = false;
  RoutineHandle reminder;
  while (!confirmButtonClicked) {
    if (!hurried) {
      hurryTimer -= GameDeltaTime(clock);
      if (hurryTimer <= 0) {
        hurried = true;
        reminder = StartRoutine(game().PlayAudio(key + "_hurry"));
        log::Warning("Played " + key + "_hurry");
      }
    }
    co_await NextFrameIn{hurried ? kNoFrameDue : GameDue(clock, hurryTimer)};
  }
  game().StopAudio();
  StopRoutine(reminder);
  // On the game clock, so that a pause holds it too.
  for (float wait = twoPlayers ? 1.0f : 0.0f; wait > 0; wait -= GameDeltaTime(clock))
    co_await NextFrameIn{GameDue(clock, wait)};
  gamePanel->HidePartialWord();
  gamePanel->HideLowerCenterText();
}

void WerewolfState::OnPartialWordCharacterButtonClicked(PartialWordCharacterButton* button) {
  session->speedwordsCharacter = button->Character();
  gamePanel->partialWord->ShowOnlyCharacter(button->Character());
  if (session->playerCount != 2) {
    gamePanel->ShowConfirmButton();
  } else {
    confirmButtonClicked = true;
    gamePanel->partialWord->RemoveOnClickListener(this);
  }
}

void WerewolfState::OnConfirmButtonClicked() {
  gamePanel->HideConfirmButton();
  confirmButtonClicked = true;
}

}  // namespace hg
