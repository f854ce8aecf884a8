// The game screen's show and hide operations, control buttons and pop-in animations.
#include "night/GamePanel.h"

#include <algorithm>
#include <cmath>

#include "frame/UiDocument.h"
#include "model/GameClock.h"
#include "model/GameTrace.h"
#include "model/PlayTime.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "night/Game.h"
#include "presentation/LayoutBinding.h"
#include "presentation/PartialWord.h"

namespace hg {

// Fills, shows and hides the elements of the game screen and runs its control buttons. BindLayout
// has to come first, since the other methods use the elements it finds without checking them. A
// portrait or centre caption is bound to its key, sized, activated, reported to the game trace and
// then popped in by a separate routine; hiding it is reported too. The animations advance on the
// game clock and so freeze with a paused game, while the confirmation time of the Stop button runs
// on frame time.
static std::string Pad2(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// Minutes are not carried into hours, and Pad2 only lengthens short numbers: 125 gives 02:05 and
// 6000 gives 100:00.
std::string TimerText(int seconds) {
  return Pad2(seconds / 60) + ":" + Pad2(seconds % 60);
}

// Meant for counts below a minute, as the minutes are a fixed 00: 45 gives 00:45.
std::string VoteTimerText(int seconds) {
  return "00:" + Pad2(seconds);
}

// Only the six control buttons at the end get handlers here; the others, such as voteNowButton and
// confirmButton, are just looked up. Calling this again on the same layout would add the handlers
// a second time, and one click would then run each of them twice.
void GamePanel::BindLayout(UiDocument& layout) {
  Element* root = layout.root();
  auto find = [root](const char* name) { return Child(root, name); };
  roleButtonTemplate = find("roleButtonTemplate");
  smallPortraitRoleButton = std::make_unique<RoleButton>(find("smallPortraitRoleButton"));
  smallPortraitText = find("smallPortraitText");
  largePortraitRoleButton = std::make_unique<RoleButton>(find("largePortraitRoleButton"));
  largePortraitText = find("largePortraitText");
  topCenterText = find("topCenterText");
  middleCenterText = find("middleCenterText");
  lowerCenterText = find("lowerCenterText");
  rolesPanel = find("rolesPanel");
  magicWordTextLeft.textLabel = find("magicWordTextLeft");
  magicWordTextRight.textLabel = find("magicWordTextRight");
  speedwordsPartialWord = find("speedwordsPartialWord");
  magicWordTimerPanel = find("magicWordTimerPanel");
  outOfTokensButton = find("outOfTokensButton");
  correctButton = find("correctButton");
  magicWordTimerText = find("magicWordTimerText");
  magicWordTimerWarningText = find("magicWordTimerWarningText");
  votePanel = find("votePanel");
  voteNowButton = find("voteNowButton");
  voteTimerText = find("voteTimerText");
  voteTimeRemainingText = find("voteTimeRemainingText");
  voteMessageText = find("voteMessageText");
  voteRoles = find("voteRoles");
  answerTokenButtonTemplate = find("answerTokenButtonTemplate");
  answerTokensPanel = find("answerTokensPanel");
  answerTokenButtons = find("answerTokenButtons");
  undoTokenButton = find("undoTokenButton");
  playerButtonTemplate = find("playerButtonTemplate");
  votePickPanel = find("votePickPanel");
  votePlayers = find("votePlayers");
  voteSkipButton = find("voteSkipButton");
  dealtRoleTemplate = find("dealtRoleTemplate");
  dealtRolesPanel = find("dealtRolesPanel");
  winnerText = find("winnerText");
  dealtRoles = find("dealtRoles");
  pauseButton = find("pauseButton");
  resumeButton = find("resumeButton");
  stopButton = find("stopButton");
  mainButton = find("mainButton");
  playAgainButton = find("playAgainButton");
  whoopsButton = find("whoopsButton");
  confirmButton = find("confirmButton");
  difficultyButton = find("difficultyButton");
  whoopsHintText = find("whoopsHintText");
  pausedText = find("pausedText");
  gameScreen = root;
  // The partial word is optional; SetMagicWord, ShowPartialWord and HidePartialWord check for it
  // as well.
  if (partialWord) {
    partialWord->root = find("partialWord");
    partialWord->partialWordCharacterButtonTemplate = find("partialWordCharacterButtonTemplate");
    partialWord->partialWordLeftTransform = find("partialWordLeftTransform");
    partialWord->partialWordRightTransform = find("partialWordRightTransform");
    partialWord->speedwordsPartialWordTransform = find("speedwordsPartialWordTransform");
  }
  pauseButton->onClick.Add([this] { OnPauseButtonClicked(); });
  resumeButton->onClick.Add([this] { OnResumeButtonClicked(); });
  stopButton->onClick.Add([this] { OnStopButtonClicked(); });
  mainButton->onClick.Add([this] { OnMainButtonClicked(); });
  playAgainButton->onClick.Add([this] { OnPlayAgainButtonClicked(); });
  difficultyButton->onClick.Add([this] { OnDifficultyButtonClicked(); });
}

void GamePanel::BindCaption(Element* label, const std::string& key,
                            std::vector<std::string> arguments) {
  label->BindText(key, arguments);
}

// Reads the key and arguments back from the label, so it must be called after BindCaption; before
// that it would report the previous caption.
static void TraceCaption(const Session* session, CaptionSlot slot, const Element* label) {
  if (GameTrace* trace = TraceOf(session))
    trace->OnCaption(slot, label->textKey(), label->textArgs());
}

static void TraceHide(const Session* session, CaptionSlot slot) {
  if (GameTrace* trace = TraceOf(session)) trace->OnHide(slot);
}

// ---- Portraits and captions ----

void GamePanel::ShowSmallPortrait(const RoleData* roleData) {
  // The role is set before the button is activated, so the portrait does not come up with the role
  // shown before.
  smallPortraitRoleButton->SetRoleData(roleData);
  smallPortraitRoleButton->button()->SetActive(true);
}

void GamePanel::HideSmallPortrait() {
  smallPortraitRoleButton->button()->SetActive(false);
}

void GamePanel::ShowSmallPortraitText(const std::string& key, float fontSize) {
  BindCaption(smallPortraitText, key, {});
  smallPortraitText->SetFontSize(fontSize);
  smallPortraitText->SetActive(true);
  TraceCaption(session, CaptionSlot::Small, smallPortraitText);
  // The pop-in runs as its own routine: the caller goes on at once, and the caption has already
  // been traced before the animation ends.
  StartRoutine(EaseOutBack(smallPortraitText, 0.5f));
}

void GamePanel::HideSmallPortraitText() {
  smallPortraitText->SetActive(false);
  TraceHide(session, CaptionSlot::Small);
}

void GamePanel::ShowLargePortrait(const RoleData* roleData) {
  largePortraitRoleButton->SetRoleData(roleData);
  largePortraitRoleButton->button()->SetActive(true);
}

void GamePanel::HideLargePortrait() {
  largePortraitRoleButton->button()->SetActive(false);
}

void GamePanel::ShowLargePortraitText(const std::string& key, float fontSize) {
  BindCaption(largePortraitText, key, {});
  largePortraitText->SetFontSize(fontSize);
  largePortraitText->SetActive(true);
  TraceCaption(session, CaptionSlot::Large, largePortraitText);
  StartRoutine(EaseOutBack(largePortraitText, 0.5f));
}

void GamePanel::HideLargePortraitText() {
  largePortraitText->SetActive(false);
  TraceHide(session, CaptionSlot::Large);
}

// ---- Centre lines ----

void GamePanel::ShowTopCenterText(const std::string& key, float fontSize) {
  BindCaption(topCenterText, key, {});
  topCenterText->SetFontSize(fontSize);
  topCenterText->SetActive(true);
  TraceCaption(session, CaptionSlot::Top, topCenterText);
  StartRoutine(EaseOutBack(topCenterText, 0.5f));
}

void GamePanel::HideTopCenterText() {
  topCenterText->SetActive(false);
  TraceHide(session, CaptionSlot::Top);
}

void GamePanel::ShowMiddleCenterText(const std::string& key, float fontSize) {
  ShowMiddleCenterText(key, {}, fontSize);
}

void GamePanel::ShowMiddleCenterText(const std::string& key, std::vector<std::string> arguments,
                                     float fontSize) {
  BindCaption(middleCenterText, key, std::move(arguments));
  middleCenterText->SetFontSize(fontSize);
  middleCenterText->SetActive(true);
  TraceCaption(session, CaptionSlot::Middle, middleCenterText);
  StartRoutine(EaseOutBack(middleCenterText, 0.5f));
}

void GamePanel::HideMiddleCenterText() {
  middleCenterText->SetActive(false);
  TraceHide(session, CaptionSlot::Middle);
}

void GamePanel::ShowLowerCenterText(const std::string& key, std::vector<std::string> arguments,
                                    float fontSize) {
  BindCaption(lowerCenterText, key, std::move(arguments));
  lowerCenterText->SetFontSize(fontSize);
  lowerCenterText->SetActive(true);
  TraceCaption(session, CaptionSlot::Lower, lowerCenterText);
  StartRoutine(EaseOutBack(lowerCenterText, 0.5f));
}

void GamePanel::HideLowerCenterText() {
  lowerCenterText->SetActive(false);
  TraceHide(session, CaptionSlot::Lower);
}

// ---- Roles panel, magic word and partial word ----

void GamePanel::ShowRolesPanel() {
  rolesPanel->SetActive(true);
}

void GamePanel::HideRolesPanel() {
  rolesPanel->SetActive(false);
}

// Prepares both labels and the letters of the partial word without making them visible.
// ShowMagicWord and ShowPartialWord only switch on what was set here, so the word has to be set
// before either is called. The trace gets the word here and again at each ShowMagicWord.
void GamePanel::SetMagicWord(const std::string& magicWord) {
  magicWordTextLeft.SetText(magicWord);
  magicWordTextRight.SetText(magicWord);
  if (partialWord) partialWord->SpawnCharacters(magicWord);
  if (GameTrace* trace = TraceOf(session)) trace->OnMagicWord(magicWord);
}

void GamePanel::ShowMagicWord() {
  magicWordTextLeft.textLabel->SetActive(true);
  magicWordTextRight.textLabel->SetActive(true);
  if (GameTrace* trace = TraceOf(session)) trace->OnMagicWord(magicWordTextLeft.Text());
}

void GamePanel::HideMagicWord() {
  magicWordTextLeft.textLabel->SetActive(false);
  magicWordTextRight.textLabel->SetActive(false);
}

void GamePanel::ShowPartialWord() {
  if (!partialWord) return;
  partialWord->root->SetActive(true);
  partialWord->ReportIfShown();
}

void GamePanel::HidePartialWord() {
  if (partialWord) partialWord->root->SetActive(false);
}

// ---- Day timer ----

void GamePanel::ShowMagicWordTimerPanel(int timer) {
  // The cast turns a negative edition into a very large number, so the single comparison below
  // rejects both ends of the range. The two buttons then keep the sprites they had.
  const size_t edition = static_cast<size_t>(session->edition);
  if (edition < kEditionCount) {
    outOfTokensButton->SetSprite(outOfTokensSprites[edition]);
    correctButton->SetSprite(correctSprites[edition]);
  }
  // The time is written before the panel is activated, so the panel does not open on an old value.
  UpdateTimer(timer);
  const bool speedwords = session->edition == Edition::Deluxe && session->speedwordsEnabled &&
                          settings->gameTimerEnabled;
  speedwordsPartialWord->SetActive(speedwords);
  magicWordTimerPanel->SetActive(true);
  if (speedwords && partialWord)
    if (GameTrace* trace = TraceOf(session)) trace->OnPartialWord(partialWord->Revealed());
}

void GamePanel::UpdateTimer(int timer) {
  const std::string text = TimerText(timer);
  magicWordTimerText->SetText(text);
  if (GameTrace* trace = TraceOf(session)) trace->OnTimer(text);
}

void GamePanel::HideMagicWordTimerPanel() {
  speedwordsPartialWord->SetActive(false);
  magicWordTimerPanel->SetActive(false);
}

// Unlike the centre captions, a warning appears at full size at once: it sets no font size and
// starts no pop-in.
void GamePanel::ShowTimerWarning(const std::string& key) {
  BindCaption(magicWordTimerWarningText, key, {});
  magicWordTimerWarningText->SetActive(true);
  TraceCaption(session, CaptionSlot::Warning, magicWordTimerWarningText);
}

void GamePanel::HideTimerWarning() {
  magicWordTimerWarningText->SetActive(false);
  TraceHide(session, CaptionSlot::Warning);
}

// ---- Vote panel ----

void GamePanel::ShowVotePanel(const std::string& messageKey, std::vector<std::string> arguments,
                              bool showTimer) {
  // The magic word comes and goes with the vote panel: HideVotePanel hides it again, so a caller
  // that wants the word to stay must show it afterwards.
  ShowMagicWord();
  // The Vote Now button follows the countdown: without a timer neither the button nor the time
  // texts are shown.
  voteNowButton->SetActive(showTimer);
  voteTimeRemainingText->SetActive(showTimer);
  voteTimerText->SetActive(showTimer);
  voteMessageText->SetAlpha(1.0f);  // drawing again
  BindCaption(voteMessageText, messageKey, std::move(arguments));
  votePanel->SetActive(true);
  TraceCaption(session, CaptionSlot::Vote, voteMessageText);
}

void GamePanel::HideVotePanel() {
  HideMagicWord();
  votePanel->SetActive(false);
  TraceHide(session, CaptionSlot::Vote);
}

void GamePanel::UpdateVoteTimer(int timer) {
  const std::string text = VoteTimerText(timer);
  voteTimerText->SetText(text);
  if (GameTrace* trace = TraceOf(session)) trace->OnVoteTimer(text);
}

// ---- Control buttons ----

void GamePanel::SetActiveButtons(bool pause, bool stop, bool whoops, bool main, bool playAgain,
                                 bool difficulty) {
  // resumeButton is left as it is here; the pause and resume handlers swap it with pauseButton.
  pauseButton->SetActive(pause);
  // Disarming before the button is hidden means that a half-confirmed Stop does not come back
  // armed; once shown again it needs two presses. When stop is true, an armed button stays armed.
  if (!stop) DisarmStop();
  stopButton->SetActive(stop);
  whoopsButton->SetActive(whoops);
  whoopsHintText->SetActive(whoops);
  mainButton->SetActive(main);
  playAgainButton->SetActive(playAgain);
  if (difficulty) {
    // The label carries the current difficulty as its argument, so it is bound again each time the
    // button is shown.
    BindCaption(difficultyButton, "game_next_difficulty", {DifficultyName(session->difficulty)});
    difficultyButton->SetActive(true);
  } else {
    difficultyButton->SetActive(false);
  }
  if (GameTrace* trace = TraceOf(session))
    trace->OnButtons({pause, stop, whoops, main, playAgain, difficulty});
}

void GamePanel::ShowConfirmButton() {
  confirmButton->SetActive(true);
}

void GamePanel::HideConfirmButton() {
  confirmButton->SetActive(false);
}

void GamePanel::OnPauseButtonClicked() {
  // The clock is optional: without one the buttons and the paused look still change, but no game
  // time is stopped.
  if (clock) clock->Pause();
  pauseButton->SetActive(false);
  resumeButton->SetActive(true);
  ShowPaused(true);
}

void GamePanel::OnResumeButtonClicked() {
  if (clock) clock->Resume();
  resumeButton->SetActive(false);
  pauseButton->SetActive(true);
  ShowPaused(false);
}

// A paused game says so over the whole screen, and what stands still (the timer, the captions)
// is dimmed, so that nobody takes a frozen timer for time still running.
void GamePanel::ShowPaused(bool paused) {
  pausedText->SetActive(paused);
  std::string cls = gameScreen->cssClass();
  // The old mark is cut out before a new one is added, so repeated calls do not pile up classes:
  // "screen paused" becomes "screen" and then "screen paused" again. The 7 is the length of "
  // paused" with its leading space and must change with that text.
  const size_t at = cls.find(" paused");
  if (at != std::string::npos) cls.erase(at, 7);
  gameScreen->SetClass(paused ? cls + " paused" : cls);
}

bool GamePanel::IsShownPaused() const {
  return pausedText->active() && gameScreen->cssClass().find(" paused") != std::string::npos;
}

// Leaving takes two presses: the first arms the button and starts the countdown, and a second one
// before the countdown ends loads the main scene.
void GamePanel::OnStopButtonClicked() {
  if (stopArmed) {
    engine().LoadScene("Main");
    return;
  }
  stopArmed = true;
  stopButton->BindText("game_stop_confirm");
  // The class can be appended without a search because an armed button has already returned above,
  // so it is added once per arming.
  stopButton->SetClass(stopButton->cssClass() + " armed");
  stopDisarm_ = StartRoutine(DisarmStopLater());
}

void GamePanel::DisarmStop() {
  if (!stopArmed) return;
  // The pending countdown has to be cancelled. Left running, it would outlive this arming and
  // could disarm a later first press too early.
  StopRoutine(stopDisarm_);
  ShowStopUnarmed();
}

// Shared by both ways of disarming. DisarmStopLater calls this and not DisarmStop, which would
// stop the very routine that is running. The 6 below is the length of " armed" with its space.
void GamePanel::ShowStopUnarmed() {
  stopArmed = false;
  stopButton->BindText("game_stop");
  std::string cls = stopButton->cssClass();
  const size_t at = cls.find(" armed");
  if (at != std::string::npos) cls.erase(at, 6);
  stopButton->SetClass(cls);
}

// Frame time, not the game clock: a paused game still disarms Stop.
Routine GamePanel::DisarmStopLater() {
  co_await WaitSeconds{kStopConfirmSeconds};
  ShowStopUnarmed();
}

void GamePanel::OnMainButtonClicked() {
  engine().LoadScene("Main");
}

void GamePanel::OnPlayAgainButtonClicked() {
  StartRoutine(PlayAgain());
}

void GamePanel::OnDifficultyButtonClicked() {
  // Steps through the difficulties 0 to 3 and wraps round: 2 becomes 3, and 3 gives 4, which
  // becomes 0.
  const int next = static_cast<int>(session->difficulty) + 1;
  session->difficulty = static_cast<Difficulty>(next > 3 ? 0 : next);
  // A label that already has a key keeps it and only gets the new difficulty name; an unbound one
  // gets the usual key.
  difficultyButton->BindText(
      difficultyButton->textKey().empty() ? "game_next_difficulty" : difficultyButton->textKey(),
      {DifficultyName(session->difficulty)});
}

// ---- Routines ----

Routine GamePanel::EaseOutBack(Element* label, float time) {
  // The scale grows past full size and settles back. p runs from -1 to 0; at -1 the terms give 1 -
  // c3 + c1, which is 0 only because c3 is c1 + 1. Halfway, at p = -0.5, the scale is about 1.09,
  // and the peak of about 1.1 comes at roughly 58% of the time.
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1.0f;
  label->SetScale(0.0f);
  float elapsed = 0;
  while (elapsed < time) {
    const float p = std::min(elapsed / time, 1.0f) - 1.0f;
    label->SetScale(1.0f + c3 * p * p * p + c1 * p * p);
    // Every frame while the game runs; none while it is paused, which holds the animation.
    co_await NextFrameIn{GameDue(clock, 0)};
    elapsed += GameDeltaTime(clock);
  }
  // The loop ends without drawing its last point, so full size is set here. A time of 0 skips the
  // loop and shows the label at full size straight away.
  label->SetScale(1.0f);
}

Routine GamePanel::EaseOutElastic(Element* label, float time) {
  // This is 2π/3, which makes the label swing once every 0.3 of the time while the power of two
  // damps it. At p = 0.15 the sine is 1 and the scale about 1.35; by p = 0.9 the swing is at most
  // 0.002.
  constexpr float c4 = 2.0943952f;
  label->SetScale(0.0f);
  float elapsed = 0;
  while (elapsed < time) {
    const float p = std::min(elapsed / time, 1.0f);
    // The two ends are given exactly: at p = 1 the formula would still be off by about 0.0005.
    const float s = p == 0.0f ? 0.0f
                    : p == 1.0f
                        ? 1.0f
                        : std::pow(2.0f, -10.0f * p) * std::sin((10.0f * p - 0.75f) * c4) + 1;
    label->SetScale(s);
    co_await NextFrameIn{GameDue(clock, 0)};
    // Only game time is added, so after a pause the animation goes on from where it stopped
    // instead of jumping ahead.
    elapsed += GameDeltaTime(clock);
  }
  label->SetScale(1.0f);
}

Routine GamePanel::PlayAgain() {
  HideVotePanel();
  // The session is prepared before the load is requested, so the new scene finds it in the state
  // PlayAgain leaves.
  session->PlayAgain();
  std::shared_ptr<SceneLoad> load = engine().LoadSceneAsync("Game");
  // The lambda holds its own shared pointer, which keeps the load object alive for as long as the
  // wait checks it.
  co_await WaitUntil{[load] { return load->isDone; }};
}

}  // namespace hg
