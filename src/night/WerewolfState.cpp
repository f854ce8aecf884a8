// The werewolves' turn and the speed-words letter pick.
#include "night/WerewolfState.h"

#include <algorithm>

#include "model/GameClock.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/NarrationKeys.h"
#include "platform/Log.h"
#include "presentation/PartialWord.h"
#include "room/RoomHost.h"

namespace hg {

// Runs the werewolves' turn as one routine: wake, see the word or pick a letter, close, end the
// turn. The pick loop waits on confirmButtonClicked, which the confirm button, a two-player tap or
// a pick from a phone sets, and the chosen letter is left in session->speedwordsCharacter.
WerewolfState::WerewolfState(const GameStateDeps& deps) : GameState(deps) {
  deps.panel.confirmButton->onClick.Add([this] { OnConfirmButtonClicked(); });
}

void WerewolfState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  // front() needs a non-empty list, so it is read only after the in-play check.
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
  // With phones at the table the werewolves pick on their own phones: the word stays off here.
  const bool onPhones = PhonesJoined();
  if (onPhones) {
    TableMoment moment;
    moment.phase = TableMoment::Phase::Night;
    moment.awake = true;
    moment.turn = Role::Werewolf;
    moment.sight = Sight::Choice;
    const auto& always = gamePanel->partialWord->alwaysVisibleCharacters;
    for (const auto& tile : gamePanel->partialWord->partialWordLeftCharacterButtons) {
      const std::string& c = tile->Character();
      // Offers each letter once and leaves out blanks and letters that are visible anyway: tiles B
      // A N A N A with A always visible give B, N.
      if (c != " " && std::find(always.begin(), always.end(), c) == always.end() &&
          std::find(moment.choices.begin(), moment.choices.end(), c) == moment.choices.end())
        moment.choices.push_back(c);
    }
    ShowOnPhones(moment);
  } else {
    gamePanel->ShowPartialWord();
  }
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
    // An empty string means no pick has arrived yet. A phone pick is final and sets the flag
    // itself, without the confirm button.
    if (onPhones) {
      const std::string letter = room->TakePick();
      if (!letter.empty()) {
        session->speedwordsCharacter = letter;
        gamePanel->partialWord->ShowOnlyCharacter(letter);
        confirmButtonClicked = true;
      }
    }
    if (!hurried) {
      hurryTimer -= GameDeltaTime(clock);
      if (hurryTimer <= 0) {
        hurried = true;
        // Started as its own routine and not awaited, so the loop still takes picks while the
        // reminder plays. The hurried flag keeps it to one reminder per pick.
        reminder = StartRoutine(game().PlayAudio(key + "_hurry"));
        log::Warning("Played " + key + "_hurry");
      }
    }
    // Until the reminder, the next frame is due when hurryTimer runs out. After it nothing here
    // depends on time, so only outside events such as a tap or a network message need to wake the
    // loop.
    co_await NextFrameIn{hurried ? kNoFrameDue : GameDue(clock, hurryTimer)};
  }
  // The pick may land in the middle of the reminder, so both its sound and its routine are stopped
  // before the turn goes on.
  game().StopAudio();
  StopRoutine(reminder);
  // On the game clock, so that a pause holds it too.
  for (float wait = twoPlayers ? 1.0f : 0.0f; wait > 0; wait -= GameDeltaTime(clock))
    co_await NextFrameIn{GameDue(clock, wait)};
  gamePanel->HidePartialWord();
  gamePanel->HideLowerCenterText();
  ShowOnPhones(true, Sight::Nothing);
}

void WerewolfState::OnPartialWordCharacterButtonClicked(PartialWordCharacterButton* button) {
  session->speedwordsCharacter = button->Character();
  gamePanel->partialWord->ShowOnlyCharacter(button->Character());
  // With more players the listener stays on, so a further tap overwrites the letter until the
  // button confirms it.
  if (session->playerCount != 2) {
    gamePanel->ShowConfirmButton();
  } else {
    confirmButtonClicked = true;
    // Removed at once, so that another tap during the one-second wait in PickLetter cannot change
    // the final letter.
    gamePanel->partialWord->RemoveOnClickListener(this);
  }
}

void WerewolfState::OnConfirmButtonClicked() {
  gamePanel->HideConfirmButton();
  confirmButtonClicked = true;
}

}  // namespace hg
