// The day: wake, announcement, the day timer with its warnings and answer tokens, the outcome.
// outcome.
#include "day/DayState.h"

#include <algorithm>

#include "model/GameClock.h"
#include "model/GameTrace.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "platform/Log.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Runs the day as one routine whose course the buttons steer through flags. The click handlers
// only set isCorrect, isOutOfTokens or voteNow, or work on the answer tokens; the timer loop in
// Day reads the first two after each wait and leaves. The way the loop ended sets
// findWerewolfTeam, which chooses the hunt in VoteStage. Whoops is the exception: it stops the
// routine and starts it again at the vote.
DayState::DayState(const GameStateDeps& deps) : GameState(deps), timeKeys(DayTimeKeys()) {
  deps.panel.correctButton->onClick.Add([this] { OnCorrectButtonClicked(); });
  deps.panel.outOfTokensButton->onClick.Add([this] { OnOutOfTokensButtonClicked(); });
  deps.panel.voteNowButton->onClick.Add([this] { OnVoteNowButtonClicked(); });
  deps.panel.whoopsButton->onClick.Add([this] { OnWhoopsButtonClicked(); });
  deps.panel.undoTokenButton->onClick.Add([this] { OnUndoTokenButtonClicked(); });
  deps.panel.voteSkipButton->onClick.Add([this] { OnVoteSkipButtonClicked(); });
}

void DayState::OnFirstFrame() {
  // The handle is kept because Whoops has to stop this routine before it starts another.
  dayRoutine = StartRoutine(Day(false));
}

Routine DayState::Day(bool whoops) {
  if (whoops) {
    // Whoops skips the wake-up and the timer and goes straight to the hunt that was not chosen
    // before.
    findWerewolfTeam = !findWerewolfTeam;
    co_await VoteStage();
    co_return;
  }
  gamePanel->SetActiveButtons(false, true, false, false, false, false);
  co_await ShowAndPlay("everyone_wake");
  ShowDayOnPhones(0);
  game().StopBackgroundAudio();
  // Without the day timer there is no vote stage either: the routine asks for the Main scene and
  // ends.
  if (!settings->gameTimerEnabled) {
    engine().LoadScene("Main");
    co_return;
  }

  int gameTimerSeconds = session->gameTimer * 60;
  if (session->edition == Edition::Deluxe && session->speedwordsEnabled) gameTimerSeconds /= 2;
  // Each length needs a narration key. A gameTimer of 5 gives 300 seconds, or 150 with speedwords
  // in the Deluxe edition; a length missing from timeKeys becomes 60.
  if (!timeKeys.count(gameTimerSeconds)) gameTimerSeconds = 60;
  game().PlayDaytimeMusic(gameTimerSeconds / 60);
  const std::string timeKey = timeKeys[gameTimerSeconds];

  gamePanel->ShowMiddleCenterText("everyone_guesstime", {std::to_string(gameTimerSeconds)}, 100);
  co_await Play("everyone_younowhave");
  co_await Play(timeKey);
  co_await Play("everyone_figureout");
  gamePanel->HideMiddleCenterText();

  gamePanel->SetActiveButtons(true, false, false, false, false, false);
  gamePanel->ShowMagicWordTimerPanel(gameTimerSeconds);
  if (!session->answerTokenKinds.empty()) ShowAnswerTokens();
  float gameTimer = static_cast<float>(gameTimerSeconds);
  // From here on this holds the last second shown. Zero makes the first pass differ, so the full
  // time is displayed at once.
  gameTimerSeconds = 0;
  while (gameTimer > 0 && !isCorrect && !isOutOfTokens) {
    const int t = static_cast<int>(gameTimer);
    if (t != gameTimerSeconds) {
      gameTimerSeconds = t;
      gamePanel->UpdateTimer(t);
      ShowDayOnPhones(t);
      // The warnings are started but not awaited, so the countdown goes on while their clips play.
      // They sit inside the change of second, so each starts once rather than on every frame of
      // that second.
      if (session->oneMinWarningEnabled && t == 60)
        StartRoutine(OneMinuteRemaining());
      else if (session->thirtySecWarningEnabled && t == 30)
        StartRoutine(ThirtySecondsLeft());
    }
    // The wait is given the fraction left until the shown second changes: at 89.4 that is 0.4.
    co_await NextFrameIn{GameDue(clock, gameTimer - static_cast<float>(t))};
    gameTimer = std::max(gameTimer - GameDeltaTime(clock), 0.0f);
  }
  game().StopBackgroundAudio();
  gamePanel->HideMagicWordTimerPanel();
  gamePanel->SetActiveButtons(false, false, false, false, false, false);
  ShowDayOnPhones(-1);

  // Correct wins when both flags are set, because the Correct button still works after the tokens
  // have run out.
  if (isCorrect) {
    co_await RandomCongrats();
    co_await ShowAndPlay("everyone_magicword");
    findWerewolfTeam = false;
  } else if (isOutOfTokens) {
    co_await RandomFail();
    co_await ShowAndPlay("everyone_outoftokens");
    findWerewolfTeam = true;
  } else {
    co_await ShowAndPlay("everyone_timeisup");
    co_await RandomFail();
    co_await ShowAndPlay("everyone_outoftime");
    findWerewolfTeam = true;
  }
  co_await VoteStage();
}

void DayState::ShowDayOnPhones(int secondsLeft) {
  TableMoment moment;
  // Any negative value means the day is over; the seconds are then sent as 0.
  moment.phase = secondsLeft < 0 ? TableMoment::Phase::End : TableMoment::Phase::Day;
  moment.secondsLeft = std::max(secondsLeft, 0);
  ShowOnPhones(moment);
}

// The key is taken by value so that it lives in the coroutine's own frame while the clip plays; a
// reference could outlive the caller's string.
Routine DayState::ShowAndPlay(std::string key) {
  gamePanel->ShowMiddleCenterText(key, 100);
  co_await Play(key);
  gamePanel->HideMiddleCenterText();
}

Routine DayState::OneMinuteRemaining() {
  gamePanel->ShowTimerWarning("timer_1min");
  co_await Play("timer_1min");
  gamePanel->HideTimerWarning();
}

Routine DayState::ThirtySecondsLeft() {
  gamePanel->ShowTimerWarning("timer_30sec");
  co_await Play("timer_30sec");
  gamePanel->HideTimerWarning();
}

Routine DayState::RandomCongrats() {
  Random& random = *game().random;
  // The setting is a percentage: at 30 a roll of 29 plays a clip and a roll of 30 does not. At 0
  // nothing is played.
  if (random.Range(0, 100) >= session->randomCongrats) co_return;
  co_await ShowAndPlay(CongratsKey(random.Range(1, kCongratsCount + 1)));
}

Routine DayState::RandomFail() {
  Random& random = *game().random;
  if (random.Range(0, 100) >= session->randomFail) co_return;
  co_await ShowAndPlay(FailKey(random.Range(1, kFailCount + 1)));
}

void DayState::ShowAnswerTokens() {
  // Builds this day's counter. Until then `tokens` is empty and the token handlers ignore taps.
  tokens.emplace(session->answerTokenKinds);
  for (size_t kind = 0; kind < tokens->kinds().size(); ++kind) {
    Element* button = gamePanel->answerTokenButtons->tree()->Instantiate(
        *gamePanel->answerTokenButtonTemplate, gamePanel->answerTokenButtons);
    button->onClick.Add([this, kind] { OnAnswerTokenButtonClicked(kind); });
    // Buttons are added in the order of the kinds, so RefreshAnswerTokens can use one index for
    // both lists.
    tokenButtons_.push_back(button);
  }
  gamePanel->answerTokensPanel->SetActive(true);
  RefreshAnswerTokens();
}

void DayState::RefreshAnswerTokens() {
  for (size_t kind = 0; kind < tokenButtons_.size(); ++kind) {
    Element* button = tokenButtons_[kind];
    const bool limited = tokens->Limited(kind);
    // A limited kind shows what is left and is disabled at 0; an unlimited kind shows how many
    // were given and stays tappable.
    const int shown = limited ? tokens->Left(kind) : tokens->Given(kind);
    Child(button, "tokenText")->BindText(tokens->kinds()[kind].key);
    Child(button, "tokenCountText")
        ->BindText(limited ? "game_tokens_left" : "game_tokens_given", {std::to_string(shown)});
    button->SetInteractable(!limited || shown > 0);
  }
  gamePanel->undoTokenButton->SetInteractable(tokens->CanUndo());
}

void DayState::OnAnswerTokenButtonClicked(size_t kind) {
  // Tap comes last because it changes the count: once the day is decided, a late tap must not
  // reach it.
  if (!tokens || isCorrect || isOutOfTokens || !tokens->Tap(kind)) return;
  if (GameTrace* trace = TraceOf(session))
    trace->OnToken(tokens->kinds()[kind].key, tokens->Given(kind), tokens->Left(kind));
  RefreshAnswerTokens();
  // The last limited token ends the day as the Out of tokens button does.
  if (tokens->OutOfTokens()) isOutOfTokens = true;
}

void DayState::OnUndoTokenButtonClicked() {
  if (!tokens || isCorrect || isOutOfTokens || !tokens->CanUndo()) return;
  // The result is dereferenced without a test, which relies on the CanUndo check above.
  const size_t kind = *tokens->Undo();
  if (GameTrace* trace = TraceOf(session))
    trace->OnToken(tokens->kinds()[kind].key, tokens->Given(kind), tokens->Left(kind));
  RefreshAnswerTokens();
}

void DayState::OnWhoopsButtonClicked() {
  // The old routine must stop first, or two routines would drive the same panel. The vote panel
  // and role cards go next, since the new hunt spawns its own.
  StopRoutine(dayRoutine);
  gamePanel->HideVotePanel();
  gamePanel->SetActiveButtons(false, false, false, false, false, false);
  DestroyRoleButtons();
  dayRoutine = StartRoutine(Day(true));
}

}  // namespace hg
