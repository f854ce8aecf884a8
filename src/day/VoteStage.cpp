// The end of the game: the werewolf team's or the village's hunt, its vote, and the losses.
#include "day/DayState.h"
#include "model/GameClock.h"
#include "model/GameTrace.h"
#include "model/Hunts.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg {

static std::string Bool(bool value) {
  return value ? "true" : "false";
}

bool DayState::SingleClipHunts() const {
  return session->edition == Edition::Base && settings && settings->languageCode != "en";
}

Routine DayState::VoteStage() {
  gamePanel->SetActiveButtons(false, true, false, false, false, false);
  if (findWerewolfTeam) {
    co_await VillageTeamFindWerewolfTeam();
    session->AddLoss();
  } else {
    co_await WerewolfTeamFindVillageTeam();
    session->ResetLosses();
  }
  if (GameTrace* trace = TraceOf(session)) trace->OnLosses(session->lossesInARow);
  gamePanel->SetActiveButtons(false, false, false, true, true, true);
}

Routine DayState::HuntTimer(int seconds) {
  float timer = static_cast<float>(seconds);
  int timerSeconds = 0;
  while (!voteNow) {
    const int t = static_cast<int>(timer);
    // 0 is never shown: a remainder left by rounding the frame steps is no second to count.
    if (t != timerSeconds && t > 0) {
      timerSeconds = t;
      gamePanel->UpdateVoteTimer(t);
    }
    co_await NextFrameIn{GameDue(clock, timer - static_cast<float>(t))};
    timer = std::max(timer - GameDeltaTime(clock), 0.0f);
    if (timer <= 0) break;
  }
  gamePanel->HideVotePanel();
  gamePanel->SetActiveButtons(false, false, false, false, false, false);
}

void DayState::ShowHuntedCards(bool tappable, const std::vector<const RoleData*>& cards) {
  for (const RoleData* card : cards) {
    auto button = RoleButton::Spawn(*gamePanel->roleButtonTemplate, gamePanel->voteRoles);
    button->SetRoleData(card);
    if (!tappable) button->button()->SetInteractable(false);
    roleButtons.push_back(std::move(button));
  }
  if (GameTrace* trace = TraceOf(session)) trace->OnRoles(RolesPanel::Vote, cards);
}

Routine DayState::WerewolfTeamFindVillageTeam() {
  const WerewolfHunt hunt = WerewolfHunt::Compose(HuntRoles::FromSession(*session));
  if (hunt.villageTeam.empty() || !session->IsWerewolfEnabled()) {
    gamePanel->ShowMagicWord();
    gamePanel->voteNowButton->SetActive(false);
    gamePanel->voteTimeRemainingText->SetActive(false);
    gamePanel->voteTimerText->SetActive(false);
    gamePanel->voteMessageText->SetAlpha(0.0f);  // not drawing
    gamePanel->votePanel->SetActive(true);
    gamePanel->difficultyButton->SetActive(true);
    co_return;
  }
  gamePanel->ShowMiddleCenterText(
      hunt.CaptionKey(), {hunt.werewolfTeamKey, hunt.cardOrCards, hunt.villageTeamKey}, 100);
  for (const std::string& key : hunt.Narration(SingleClipHunts())) co_await Play(key);
  gamePanel->HideMiddleCenterText();

  ShowHuntedCards(false, hunt.HuntedCards(session->playerRoles));
  gamePanel->ShowVotePanel("werewolf_find", {hunt.werewolfTeamKey, hunt.villageTeamKey}, true);
  gamePanel->SetActiveButtons(false, true, true, false, false, false);
  co_await HuntTimer(hunt.seconds);
  co_await WerewolfTeamVote(hunt.werewolfTeamKey, hunt.villageTeamKey);
}

Routine DayState::WerewolfTeamVote(std::string werewolfTeamKey, std::string villageTeamKey) {
  co_await ShowAndPlay(WerewolfHunt::VoteKey(werewolfTeamKey));
  gamePanel->ShowVotePanel("werewolf_team_win_condition", {villageTeamKey}, false);
}

Routine DayState::VillageTeamFindWerewolfTeam() {
  const VillageHunt hunt = VillageHunt::Compose(HuntRoles::FromSession(*session));
  gamePanel->ShowMiddleCenterText(hunt.CaptionKey(), {Bool(true)}, 100);
  for (const std::string& key : hunt.Narration(SingleClipHunts())) co_await Play(key);
  gamePanel->HideMiddleCenterText();

  ShowHuntedCards(true, hunt.HuntedCards(session->playerRoles));
  gamePanel->ShowVotePanel(hunt.CaptionKey(), {Bool(false)}, true);
  gamePanel->SetActiveButtons(false, true, true, false, false, false);
  co_await HuntTimer(hunt.seconds);
  co_await VillageTeamVote(hunt.isDoppelgangerWerewolf);
}

Routine DayState::VillageTeamVote(bool isDoppelgangerWerewolf) {
  co_await ShowAndPlay("everyone_timeisup_321vote");
  gamePanel->ShowVotePanel("village_team_win_condition",
                           {Bool(session->WerewolfCount() > 1), Bool(session->IsMinionEnabled()),
                            Bool(isDoppelgangerWerewolf)},
                           false);
}

}  // namespace hg
