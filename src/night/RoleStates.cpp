// The looking roles' night turns.
#include "night/RoleStates.h"

#include "model/Session.h"
#include "night/GamePanel.h"
#include "night/NarrationKeys.h"

namespace hg {

// ---- Seer ----

void SeerState::OnFirstFrame() {
  if (!SkipUnless(Session::IsSeerEnabled(), "FortuneTellerState")) return;
  currentRole = Session::seerRole;
  StartRoutine(Seer());
}

Routine SeerState::Seer() {
  co_await Wake("seer_wake");
  co_await Word();
  co_await Close("seer_close");
  fsm->ChangeState("FortuneTellerState");
}

// ---- Fortune Teller ----

void FortuneTellerState::OnFirstFrame() {
  if (!SkipUnless(Session::IsFortuneTellerEnabled(), "ApprenticeState")) return;
  currentRole = Session::fortuneTellerRole;
  StartRoutine(FortuneTeller());
}

Routine FortuneTellerState::FortuneTeller() {
  co_await Wake("fortune_wake");
  co_await FortuneTellerPartialWord();
  co_await Close("fortune_close");
  fsm->ChangeState("ApprenticeState");
}

// ---- Apprentice ----

void ApprenticeState::OnFirstFrame() {
  if (!SkipUnless(Session::IsApprenticeEnabled(), "BeholderState")) return;
  currentRole = Session::apprenticeRole;
  StartRoutine(Apprentice());
}

Routine ApprenticeState::Apprentice() {
  co_await Wake("app_wake");
  co_await Message("");
  co_await Close("app_close");
  fsm->ChangeState("BeholderState");
}

Routine ApprenticeState::Message(std::string) {
  const bool seer = Session::IsSeerEnabled();
  const bool fortune = Session::IsFortuneTellerEnabled();
  const Role mayor = Session::mayorsSecretRole ? Session::mayorsSecretRole->role : Role::Mayor;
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
  if (!SkipUnless(Session::IsBeholderEnabled(), "MasonState")) return;
  currentRole = Session::beholderRole;
  StartRoutine(Beholder());
}

Routine BeholderState::Beholder() {
  co_await Wake("beholder_wake");
  std::string thumb;
  Role shown = Role::Seer;
  // The setup always puts a Seer or a Fortune Teller in play; without any of the three seers
  // there is nobody to point at, and the turn goes on to its close.
  if (BeholderThumb(Session::IsSeerEnabled(), Session::IsFortuneTellerEnabled(),
                    Session::IsApprenticeEnabled(), &thumb, &shown)) {
    const RoleData* portrait = shown == Role::Apprentice      ? Session::apprenticeRole
                               : shown == Role::FortuneTeller ? Session::fortuneTellerRole
                                                              : Session::seerRole;
    gamePanel->ShowLargePortrait(portrait);
    gamePanel->ShowLargePortraitText(thumb, 100);
    co_await Play(thumb);
    co_await Pause(portrait);
    gamePanel->ShowLargePortrait(portrait);
    gamePanel->ShowLargePortraitText(ThumbAwayKey(thumb), 100);
    co_await Play(ThumbAwayKey(thumb));
  }
  co_await Close("beholder_close");
  fsm->ChangeState("MasonState");
}

// ---- Masons ----

void MasonState::OnFirstFrame() {
  if (!SkipUnless(Session::IsMasonEnabled() && Session::MasonCount() > 1, "ThingState")) return;
  currentRole = Session::masonRoles.front();
  StartRoutine(Mason());
}

Routine MasonState::Mason() {
  co_await Wake("mason_wake");
  co_await Pause();
  co_await Close("mason_close");
  fsm->ChangeState("ThingState");
}

// ---- Thing ----

void ThingState::OnFirstFrame() {
  if (!SkipUnless(Session::IsThingEnabled(), "WerewolfState")) return;
  currentRole = Session::thingRole;
  StartRoutine(Thing());
}

Routine ThingState::Thing() {
  co_await Wake("thing_wake");
  co_await Pause();
  co_await Close("thing_close");
  fsm->ChangeState("WerewolfState");
}

// ---- Minion ----

void MinionState::OnFirstFrame() {
  if (!SkipUnless(Session::IsMinionEnabled(), "DayState")) return;
  currentRole = Session::minionRole;
  StartRoutine(Minion());
}

Routine MinionState::Minion() {
  const RoleData* werewolf = Session::werewolfRoles.empty() ? nullptr : Session::werewolfRoles[0];
  co_await Wake("minion_wake");
  const std::string thumb = MinionThumbKey(Session::WerewolfCount());
  gamePanel->ShowLargePortrait(werewolf);
  gamePanel->ShowLargePortraitText(thumb, 100);
  co_await Play(thumb);
  co_await Pause(werewolf);
  gamePanel->ShowLargePortrait(werewolf);
  gamePanel->ShowLargePortraitText(ThumbAwayKey(thumb), 100);
  co_await Play(ThumbAwayKey(thumb));
  co_await Close("minion_close");
  fsm->ChangeState("DayState");
}

}  // namespace hg
