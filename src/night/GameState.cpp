// The night's narrated step primitives.
#include "night/GameState.h"

#include "model/GameClock.h"
#include "model/GameTrace.h"
#include "model/RoleTable.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/NightOrder.h"
#include "presentation/PartialWord.h"
#include "room/RoomHost.h"

namespace hg {

// Supplies the building blocks that role scripts co_await: narration with a portrait and caption,
// displays held for the role timer, a wait for a tapped card, and the handover to the next turn.
// Steps that reveal the word or some letters ask PhonesJoined whether to use the players' phones
// or the panel. Portraits and phone moments are built from currentRole, so a state sets it before
// its script starts. TapRole and the click handler meet in tappedRole: the handler fills it and
// the waiting loop sees it.
GameState::GameState(const GameStateDeps& deps)
    : gamePanel(&deps.panel),
      session(&deps.session),
      gameRoot(&deps.game),
      clock(&deps.clock),
      settings(&deps.settings),
      room(deps.room) {}

// The order matters: room is null when this phone hosts no table, so it is tested before it is
// used. A room without players, or a game whose roles were not dealt, keeps everything on this
// screen.
bool GameState::PhonesJoined() const {
  return room && room->HasPlayers() && session->deal.IsDealt();
}

void GameState::ShowOnPhones(const TableMoment& moment) {
  if (PhonesJoined()) room->Show(session->deal, moment);
}

void GameState::ShowOnPhones(bool awake, Sight sight) {
  if (!PhonesJoined()) return;
  TableMoment moment;
  moment.phase = TableMoment::Phase::Night;
  // Without a current role the moment shows closed eyes, whatever the caller passed, and the turn
  // keeps its default.
  moment.awake = awake && currentRole;
  if (currentRole) moment.turn = currentRole->role;
  moment.sight = sight;
  // Once a card has been copied, this goes out with the moment of whichever turn is running, not
  // just the Doppelganger's own.
  if (const RoleData* copied = session->doppelgangerSecretRole) {
    moment.doppelgangerCopied = true;
    moment.copied = copied->role;
  }
  if (sight == Sight::Word) moment.word = session->magicWord.value_or("");
  // A hidden tile adds an empty string instead of being skipped, so each letter keeps its position
  // in the word.
  if (sight == Sight::Letters)
    for (const auto& tile : gamePanel->partialWord->partialWordLeftCharacterButtons)
      moment.letters.push_back(tile->IsRevealed() ? tile->Character() : "");
  room->Show(session->deal, moment);
}

Game& GameState::game() const {
  return *gameRoot;
}

void GameState::OnEnableState() {
  if (GameTrace* trace = TraceOf(session)) trace->OnState(name());
}

// On false the state change has already been requested, so the caller must not start its own turn.
// The flag passed to NextTurn tells a skipped turn (false) from a finished one (true, in EndTurn).
bool GameState::TurnInPlay() {
  if (IsTurnInPlay(name(), *session)) return true;
  fsm->ChangeState(NextTurn(name(), false));
  return false;
}

void GameState::EndTurn() {
  fsm->ChangeState(NextTurn(name(), true));
}

Routine GameState::Play(std::string key) {
  co_await game().PlayAudio(std::move(key));
}

// A frame may come before the time is up, so each pass subtracts only the game time that went by:
// with 5 seconds to go, a frame after 2 leaves 3 and waits again. A timer of zero ends without
// waiting for a frame.
Routine GameState::TimedDisplay() {
  float timer = static_cast<float>(session->roleTimer);
  while (timer > 0) {
    co_await NextFrameIn{GameDue(clock, timer)};
    timer -= GameDeltaTime(clock);
  }
}

Routine GameState::Announce(std::string key) {
  gamePanel->ShowLargePortrait(currentRole);
  gamePanel->ShowLargePortraitText(key, 100);
  co_await Play(key);
  gamePanel->HideLargePortrait();
  gamePanel->HideLargePortraitText();
}

// Eyes open on the phones only after the narration has finished. Close does the reverse and shuts
// them before it speaks.
Routine GameState::Wake(std::string key) {
  co_await Announce(std::move(key));
  ShowOnPhones(true, Sight::Nothing);
}

Routine GameState::Close(std::string key) {
  ShowOnPhones(false, Sight::Nothing);
  co_await Announce(std::move(key));
}

Routine GameState::Word(std::string key) {
  co_await Wake(std::move(key));
  co_await Word();
}

Routine GameState::Word() {
  // Read once, so that the hiding half matches the showing half even if players join or leave
  // while the timer runs.
  const bool onPhones = PhonesJoined();
  if (onPhones) {
    ShowOnPhones(true, Sight::Word);
  } else {
    gamePanel->ShowMagicWord();
  }
  co_await TimedDisplay();
  if (onPhones) {
    ShowOnPhones(true, Sight::Nothing);
  } else {
    gamePanel->HideMagicWord();
  }
}

Routine GameState::FortuneTellerPartialWord() {
  gamePanel->partialWord->HideAllCharacters();
  // Each loss in a row adds a letter: a setting of 2 after 3 losses asks for 5.
  gamePanel->partialWord->ShowCharacters(session->fortuneTellerLetters + session->lossesInARow);
  const bool onPhones = PhonesJoined();
  if (onPhones) {
    ShowOnPhones(true, Sight::Letters);
  } else {
    gamePanel->ShowPartialWord();
  }
  co_await TimedDisplay();
  if (onPhones) {
    ShowOnPhones(true, Sight::Nothing);
  } else {
    gamePanel->HidePartialWord();
  }
}

Routine GameState::WerewolfPartialWord() {
  gamePanel->partialWord->ShowAllCharacters();
  gamePanel->ShowPartialWord();
  co_await TimedDisplay();
  gamePanel->HidePartialWord();
}

Routine GameState::Message(std::string key) {
  gamePanel->ShowMiddleCenterText(key, 100);
  co_await TimedDisplay();
  gamePanel->HideMiddleCenterText();
}

// Given a role, only the portrait changes; the phones still name currentRole as the turn. Fellows
// are shown for the role timer and then withdrawn while the eyes stay open.
Routine GameState::Pause(const RoleData* role) {
  gamePanel->ShowLargePortrait(role ? role : currentRole);
  ShowOnPhones(true, Sight::Fellows);
  co_await TimedDisplay();
  ShowOnPhones(true, Sight::Nothing);
  gamePanel->HideLargePortrait();
}

Routine GameState::TapRole(std::string roleDelayKey, float roleDelayTime) {
  SpawnRoleButtons();
  gamePanel->ShowRolesPanel();
  if (GameTrace* trace = TraceOf(session)) {
    std::vector<const RoleData*> cards;
    for (const auto& b : roleButtons) cards.push_back(b->GetRoleData());
    trace->OnRoles(RolesPanel::Tap, cards);
  }
  bool delayed = false;
  float delayTimer = roleDelayTime;
  RoutineHandle reminder;
  // tappedRole is not cleared here, so a card already set ends the wait at once.
  while (!tappedRole) {
    // After the reminder has started there is no time left to wait for, so the loop asks for no
    // timed frame.
    co_await NextFrameIn{delayed ? kNoFrameDue : GameDue(clock, delayTimer)};
    if (delayed) continue;
    delayTimer -= GameDeltaTime(clock);
    if (delayTimer <= 0) {
      delayed = true;
      reminder = StartRoutine(game().PlayAudio(roleDelayKey));
    }
  }
  // The reminder ends with the tap: its sound, and its clip if it is still loading.
  game().StopAudio();
  StopRoutine(reminder);
  gamePanel->HideRolesPanel();
  // The buttons go here and not in the click handler, which runs inside the event of the very
  // button it would destroy.
  DestroyRoleButtons();
}

// A role whose row files all its cards together (masons, werewolves, each kind of villager) is
// offered once, however many of its cards are in play.
static constexpr unsigned kOfferedOnce = RolesWhere([](const RoleFacts& r) { return r.cards; });

void GameState::SpawnRoleButtons() {
  unsigned offered = 0;
  for (const RoleData* card : session->playerRoles) {
    const bool once = IsOneOf(card->role, kOfferedOnce);
    if (once && IsOneOf(card->role, offered)) continue;
    if (card->role == Role::Doppelganger && currentRole && currentRole->role == Role::Doppelganger)
      continue;
    auto button = RoleButton::Spawn(*gamePanel->roleButtonTemplate, gamePanel->rolesPanel);
    button->SetRoleData(card);
    // The handler is virtual, so a derived state can record more than the tapped card.
    button->onClick.Add([this](RoleButton* b) { OnRoleButtonClicked(b); });
    roleButtons.push_back(std::move(button));
    // One bit per role: a role with enum value 3 sets bit 3, and its next card is skipped by the
    // test above.
    if (once) offered |= 1u << static_cast<int>(card->role);
  }
}

void GameState::DestroyRoleButtons() {
  roleButtons.clear();
}

void GameState::OnRoleButtonClicked(RoleButton* roleButton) {
  tappedRole = roleButton->GetRoleData();
}

}  // namespace hg
