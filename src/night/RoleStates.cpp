// The looking roles' night turns.
#include "night/RoleStates.h"

#include "model/Session.h"
#include "night/GamePanel.h"
#include "night/NarrationKeys.h"

namespace hg {

// ---- Seer ----

void SeerState::OnFirstFrame() {
  // The return must come before StartRoutine, because Seer() ends the turn itself when it is done.
  // The other OnFirstFrame methods here follow the same pattern.
  if (!TurnInPlay()) return;
  currentRole = session->seerRole;
  StartRoutine(Seer());
}

Routine SeerState::Seer() {
  co_await Wake("seer_wake");
  co_await Word();
  co_await Close("seer_close");
  EndTurn();
}

// ---- Fortune Teller ----

void FortuneTellerState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->fortuneTellerRole;
  StartRoutine(FortuneTeller());
}

Routine FortuneTellerState::FortuneTeller() {
  co_await Wake("fortune_wake");
  // Inherited, and also used by ApprenticeState::Message, so a change to it shows in both turns.
  co_await FortuneTellerPartialWord();
  co_await Close("fortune_close");
  EndTurn();
}

// ---- Apprentice ----

void ApprenticeState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->apprenticeRole;
  StartRoutine(Apprentice());
}

Routine ApprenticeState::Apprentice() {
  co_await Wake("app_wake");
  co_await Message("");
  co_await Close("app_close");
  EndTurn();
}

// The branches name GameState::Message in full; an unqualified call would come back into this
// override and recurse without end.
Routine ApprenticeState::Message(std::string) {
  const bool seer = session->IsSeerEnabled();
  const bool fortune = session->IsFortuneTellerEnabled();
  // Without a secret role the value is Role::Mayor, which matches none of the roles tested below,
  // so the enabled flags alone decide.
  const Role mayor = session->mayorsSecretRole ? session->mayorsSecretRole->role : Role::Mayor;
  // The order of the tests matters. Once this one fails, at least one of Seer and Fortune Teller
  // is enabled, so the last else can only mean the Fortune Teller alone. With only the Seer
  // enabled and a mayor role that is none of the three, the key is app_not_seer.
  if ((!seer && !fortune) || mayor == Role::Seer)
    co_await Word();
  else if (mayor == Role::FortuneTeller)
    co_await FortuneTellerPartialWord();
  else if (mayor == Role::Apprentice)
    co_await GameState::Message("app_mayor");
  else if (seer && fortune)
    co_await GameState::Message("app_not_full");
  else if (seer)
    co_await GameState::Message("app_not_seer");
  else
    co_await GameState::Message("app_not_fortune");
}

// ---- Beholder ----

void BeholderState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->beholderRole;
  StartRoutine(Beholder());
}

Routine BeholderState::Beholder() {
  co_await Wake("beholder_wake");
  std::string thumb;
  Role shown = Role::Seer;
  // The setup always puts a Seer or a Fortune Teller in play; without any of the three seers
  // there is nobody to point at, and the turn goes on to its close.
  if (BeholderThumb(session->IsSeerEnabled(), session->IsFortuneTellerEnabled(),
                    session->IsApprenticeEnabled(), &thumb, &shown)) {
    // A role other than Apprentice or Fortune Teller falls through to the Seer's portrait.
    const RoleData* portrait = shown == Role::Apprentice      ? session->apprenticeRole
                               : shown == Role::FortuneTeller ? session->fortuneTellerRole
                                                              : session->seerRole;
    gamePanel->ShowLargePortrait(portrait);
    gamePanel->ShowLargePortraitText(thumb, 100);
    co_await Play(thumb);
    co_await Pause(portrait);
    gamePanel->ShowLargePortrait(portrait);
    // The second caption and clip are both derived from thumb, so it has to keep its value across
    // the pause.
    gamePanel->ShowLargePortraitText(ThumbAwayKey(thumb), 100);
    co_await Play(ThumbAwayKey(thumb));
  }
  co_await Close("beholder_close");
  EndTurn();
}

// ---- Masons ----

void MasonState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  // front() needs at least one entry in masonRoles, so this read must stay below the turn check.
  currentRole = session->masonRoles.front();
  StartRoutine(Mason());
}

Routine MasonState::Mason() {
  co_await Wake("mason_wake");
  // No word or portrait is shown here; the pause alone separates the wake line from the close
  // line.
  co_await Pause();
  co_await Close("mason_close");
  EndTurn();
}

// ---- Thing ----

void ThingState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->thingRole;
  StartRoutine(Thing());
}

Routine ThingState::Thing() {
  co_await Wake("thing_wake");
  co_await Pause();
  co_await Close("thing_close");
  EndTurn();
}

// ---- Minion ----

void MinionState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->minionRole;
  StartRoutine(Minion());
}

Routine MinionState::Minion() {
  // An empty list gives null instead of an out-of-range read.
  const RoleData* werewolf = session->werewolfRoles.empty() ? nullptr : session->werewolfRoles[0];
  co_await Wake("minion_wake");
  // The number of werewolves affects only the caption and the clip; the portrait is the first
  // werewolf role's whatever the count.
  const std::string thumb = MinionThumbKey(session->WerewolfCount());
  gamePanel->ShowLargePortrait(werewolf);
  gamePanel->ShowLargePortraitText(thumb, 100);
  co_await Play(thumb);
  co_await Pause(werewolf);
  gamePanel->ShowLargePortrait(werewolf);
  gamePanel->ShowLargePortraitText(ThumbAwayKey(thumb), 100);
  co_await Play(ThumbAwayKey(thumb));
  co_await Close("minion_close");
  EndTurn();
}

}  // namespace hg
