// The end of the game: the werewolf team's or the village's hunt, its vote, and the losses; in a
// dealt game also who was pointed at, the winner and every player's role.
#include "day/DayState.h"
#include "model/GameClock.h"
#include "model/GameTrace.h"
#include "model/Hunts.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Plays one of two hunts and settles the game. Both hunts follow one path: compose the hunt from
// the session, narrate it, show the hunted cards, run HuntTimer and announce the vote. In a dealt
// game TakeThePointed then waits for a seat or a skip, asks the hunt who won and passes the result
// to ShowTheEnd. VoteStage waits for all of this before it changes the losses in a row and offers
// the closing buttons.
static std::string Bool(bool value) {
  return value ? "true" : "false";
}

bool DayState::SingleClipHunts() const {
  // Without settings the language is unknown, and the hunts keep their normal narration.
  return session->edition == Edition::Base && settings && settings->languageCode != "en";
}

Routine DayState::VoteStage() {
  gamePanel->SetActiveButtons(false, true, false, false, false, false);
  // The village hunts after a day that was lost, hence the added loss; the werewolf team hunts
  // after the word was found, which resets the count. Either change comes only once the hunt has
  // run to its end.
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

// Counts down in whole seconds and ends at zero or when voteNow is set. From 10 it shows 10, then
// 9 as soon as the timer drops below 10, and so on down to 1. The panel is cleared the same way
// for both endings.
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
    // The werewolf team's hunt shows its cards for information only; the village's hunt leaves
    // them tappable.
    if (!tappable) button->button()->SetInteractable(false);
    roleButtons.push_back(std::move(button));
  }
  if (GameTrace* trace = TraceOf(session)) trace->OnRoles(RolesPanel::Vote, cards);
}

Routine DayState::WerewolfTeamFindVillageTeam() {
  const WerewolfHunt hunt = WerewolfHunt::Compose(HuntRoles::FromSession(*session));
  // With nobody to hunt, or no werewolf in play, there is no narration, timer or vote. The panel
  // is opened with its vote texts hidden, and the return still leads to the reset of the losses in
  // VoteStage.
  if (hunt.villageTeam.empty() || !session->IsWerewolfEnabled()) {
    gamePanel->ShowMagicWord();
    gamePanel->voteNowButton->SetActive(false);
    gamePanel->voteTimeRemainingText->SetActive(false);
    gamePanel->voteTimerText->SetActive(false);
    gamePanel->voteMessageText->SetAlpha(0.0f);  // not drawing
    gamePanel->votePanel->SetActive(true);
    gamePanel->difficultyButton->SetActive(true);
    // The word was found and nobody is hunted: the village has won.
    if (Dealt()) co_await ShowTheEnd(Team::Village);
    co_return;
  }
  gamePanel->ShowMiddleCenterText(
      hunt.CaptionKey(), {hunt.werewolfTeamKey, hunt.cardOrCards, hunt.villageTeamKey}, 100);
  // Each clip is awaited before the next, and the caption stays up until the last one ends.
  for (const std::string& key : hunt.Narration(SingleClipHunts())) co_await Play(key);
  gamePanel->HideMiddleCenterText();

  ShowHuntedCards(false, hunt.HuntedCards(session->playerRoles));
  gamePanel->ShowVotePanel("werewolf_find", {hunt.werewolfTeamKey, hunt.villageTeamKey}, true);
  gamePanel->SetActiveButtons(false, true, true, false, false, false);
  co_await HuntTimer(hunt.seconds);
  co_await WerewolfTeamVote(hunt.werewolfTeamKey, hunt.villageTeamKey);
  // The lambda holds its own copy of the hunt, so the winner is judged by the same hunt that was
  // narrated.
  co_await TakeThePointed([hunt](Role pointed) { return hunt.Winner(pointed); });
}

Routine DayState::WerewolfTeamVote(std::string werewolfTeamKey, std::string villageTeamKey) {
  co_await ShowAndPlay(WerewolfHunt::VoteKey(werewolfTeamKey));
  gamePanel->ShowVotePanel("werewolf_team_win_condition", {villageTeamKey}, false);
}

Routine DayState::VillageTeamFindWerewolfTeam() {
  const VillageHunt hunt = VillageHunt::Compose(HuntRoles::FromSession(*session));
  // The same caption key serves the announcement and the vote panel; the argument, "true" here and
  // "false" there, tells the two apart.
  gamePanel->ShowMiddleCenterText(hunt.CaptionKey(), {Bool(true)}, 100);
  for (const std::string& key : hunt.Narration(SingleClipHunts())) co_await Play(key);
  gamePanel->HideMiddleCenterText();

  ShowHuntedCards(true, hunt.HuntedCards(session->playerRoles));
  gamePanel->ShowVotePanel(hunt.CaptionKey(), {Bool(false)}, true);
  gamePanel->SetActiveButtons(false, true, true, false, false, false);
  co_await HuntTimer(hunt.seconds);
  co_await VillageTeamVote(hunt.isDoppelgangerWerewolf);
  co_await TakeThePointed([hunt](Role pointed) { return hunt.Winner(pointed); });
}

Routine DayState::VillageTeamVote(bool isDoppelgangerWerewolf) {
  co_await ShowAndPlay("everyone_timeisup_321vote");
  // The conditions go in as the texts "true" and "false": one werewolf gives "false" for the
  // first, two give "true".
  gamePanel->ShowVotePanel("village_team_win_condition",
                           {Bool(session->WerewolfCount() > 1), Bool(session->IsMinionEnabled()),
                            Bool(isDoppelgangerWerewolf)},
                           false);
}

bool DayState::Dealt() const {
  // Choosing to deal roles is not enough; until the deal has been made the game counts as not
  // dealt.
  return session->dealRoles && session->deal.IsDealt();
}

Routine DayState::TakeThePointed(std::function<Team(Role)> winnerOf) {
  if (!Dealt()) co_return;
  const Deal& deal = session->deal;
  // Whoops can bring the routine here a second time. An answer left from before would end the wait
  // at once and block the new tap, as only the first one is stored.
  pointed.reset();
  for (size_t seat = 0; seat < deal.players.size(); ++seat) {
    Element* button = gamePanel->votePlayers->tree()->Instantiate(*gamePanel->playerButtonTemplate,
                                                                  gamePanel->votePlayers);
    Child(button, "playerNameText")->SetText(deal.players[seat].name);
    // The seat is captured by value because the loop variable is gone when the click arrives.
    button->onClick.Add([this, seat] { OnPlayerButtonClicked(static_cast<int>(seat)); });
    playerButtons_.push_back(button);
  }
  gamePanel->votePickPanel->SetActive(true);
  co_await WaitUntil{[this] { return pointed.has_value(); }};
  gamePanel->votePickPanel->SetActive(false);
  for (Element* button : playerButtons_) button->Destroy();
  playerButtons_.clear();
  if (GameTrace* trace = TraceOf(session)) trace->OnPointed(*pointed);
  std::optional<Team> winner;
  // The sign is tested before the cast, since -1 would turn into a huge index. Skip therefore
  // leaves the winner empty.
  if (*pointed >= 0 && static_cast<size_t>(*pointed) < deal.players.size())
    winner = winnerOf(deal.players[static_cast<size_t>(*pointed)].role);
  co_await ShowTheEnd(winner);
}

Routine DayState::ShowTheEnd(std::optional<Team> winner) {
  // Hidden first, so that a skip after Whoops does not leave the earlier winner on the screen.
  gamePanel->winnerText->SetActive(false);
  if (winner) {
    const std::string key = WinnerKey(*winner);
    if (GameTrace* trace = TraceOf(session))
      trace->OnWinner(*winner == Team::Village ? "village" : "werewolf_team");
    co_await ShowAndPlay(key);
    gamePanel->winnerText->BindText(key);
    gamePanel->winnerText->SetActive(true);
  }
  const Deal& deal = session->deal;
  // Rows from an earlier ending are removed, or a second pass would list every player twice.
  gamePanel->dealtRoles->DestroyChildren();
  for (size_t seat = 0; seat < deal.players.size(); ++seat) {
    const DealtPlayer& player = deal.players[seat];
    Element* row = gamePanel->dealtRoles->tree()->Instantiate(*gamePanel->dealtRoleTemplate,
                                                              gamePanel->dealtRoles);
    Child(row, "playerNameText")->SetText(player.name);
    const size_t card = static_cast<size_t>(player.card);
    // The card is an index into playerRoles; with one outside the list the row stays but gets no
    // role text.
    if (player.card >= 0 && card < session->playerRoles.size())
      Child(row, "playerRoleText")->BindText(session->playerRoles[card]->localizedDisplayName);
    Child(row, "playerMayorText")->SetActive(static_cast<int>(seat) == deal.mayor);
  }
  gamePanel->dealtRolesPanel->SetActive(true);
}

}  // namespace hg
