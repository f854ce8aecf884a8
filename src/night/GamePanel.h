// The one view of the game scene. The night and day states draw on it through a fixed set of show
// and hide operations: role portraits and their captions, three centre lines, the panel of
// tappable role cards, the magic word (left and right), the partial word, the day timer panel
// with its warnings, the vote panel and the row of control buttons. It decides nothing itself.
//
// Every text it shows is a string-table key bound to a label (Element::BindText with the
// arguments), so it follows the selected locale; the label's binding is the "string event" of each
// caption. Element fields are references into the game layout, set by the scene factory.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frame/Object.h"
#include "frame/Routine.h"
#include "model/Content.h"
#include "model/Enums.h"
#include "presentation/MagicWordText.h"
#include "presentation/RoleButton.h"

namespace hg {

class PartialWord;
class PlayTime;
class Session;
class Settings;
class UiDocument;

class GamePanel : public Component {
 public:
  Element* roleButtonTemplate = nullptr;
  std::unique_ptr<RoleButton> smallPortraitRoleButton;
  Element* smallPortraitText = nullptr;
  std::unique_ptr<RoleButton> largePortraitRoleButton;
  Element* largePortraitText = nullptr;
  Element* topCenterText = nullptr;
  Element* middleCenterText = nullptr;
  Element* lowerCenterText = nullptr;
  Element* rolesPanel = nullptr;
  MagicWordText magicWordTextLeft;
  MagicWordText magicWordTextRight;
  PartialWord* partialWord = nullptr;
  Element* speedwordsPartialWord = nullptr;
  Element* magicWordTimerPanel = nullptr;
  std::array<std::string, kEditionCount> outOfTokensSprites;  // button faces by edition
  std::array<std::string, kEditionCount> correctSprites;
  Element* outOfTokensButton = nullptr;
  Element* correctButton = nullptr;
  Element* magicWordTimerText = nullptr;
  Element* magicWordTimerWarningText = nullptr;
  Element* votePanel = nullptr;
  Element* voteNowButton = nullptr;
  Element* voteTimerText = nullptr;
  Element* voteTimeRemainingText = nullptr;
  Element* voteMessageText = nullptr;
  Element* voteRoles = nullptr;
  // The Mayor's answer tokens on the timer panel, when the table counts them on the phone.
  Element* answerTokenButtonTemplate = nullptr;
  Element* answerTokensPanel = nullptr;
  Element* answerTokenButtons = nullptr;
  Element* undoTokenButton = nullptr;
  // Who was pointed at, and the end screen's winner and roles, in a dealt game.
  Element* playerButtonTemplate = nullptr;
  Element* votePickPanel = nullptr;
  Element* votePlayers = nullptr;
  Element* voteSkipButton = nullptr;
  Element* dealtRoleTemplate = nullptr;
  Element* dealtRolesPanel = nullptr;
  Element* winnerText = nullptr;
  Element* dealtRoles = nullptr;
  Element* pauseButton = nullptr;
  Element* resumeButton = nullptr;
  Element* stopButton = nullptr;
  Element* mainButton = nullptr;
  Element* playAgainButton = nullptr;
  Element* whoopsButton = nullptr;
  Element* confirmButton = nullptr;
  Element* difficultyButton = nullptr;
  Element* whoopsHintText = nullptr;  // says what Whoops does, shown with it
  Element* pausedText = nullptr;      // the banner over a paused game
  Element* gameScreen = nullptr;      // the layout's root: dimmed while paused

  // Takes every element above from the game layout (each one it must have) and binds the panel's
  // own buttons.
  void BindLayout(UiDocument& layout);

  // Portraits and captions.
  void ShowSmallPortrait(const RoleData* roleData);
  void HideSmallPortrait();
  void ShowSmallPortraitText(const std::string& key, float fontSize);
  void HideSmallPortraitText();
  void ShowLargePortrait(const RoleData* roleData);
  void HideLargePortrait();
  void ShowLargePortraitText(const std::string& key, float fontSize);
  void HideLargePortraitText();

  // Centre lines.
  void ShowTopCenterText(const std::string& key, float fontSize);
  void HideTopCenterText();
  void ShowMiddleCenterText(const std::string& key, float fontSize);
  void ShowMiddleCenterText(const std::string& key, std::vector<std::string> arguments,
                            float fontSize);
  void HideMiddleCenterText();
  void ShowLowerCenterText(const std::string& key, std::vector<std::string> arguments,
                           float fontSize);
  void HideLowerCenterText();

  // Roles panel, magic word and partial word.
  void ShowRolesPanel();
  void HideRolesPanel();
  void SetMagicWord(const std::string& magicWord);
  void ShowMagicWord();
  void HideMagicWord();
  void ShowPartialWord();
  void HidePartialWord();

  // Day timer.
  void ShowMagicWordTimerPanel(int timer);
  void UpdateTimer(int timer);
  void HideMagicWordTimerPanel();
  void ShowTimerWarning(const std::string& key);
  void HideTimerWarning();

  // Vote panel.
  void ShowVotePanel(const std::string& messageKey, std::vector<std::string> arguments,
                     bool showTimer);
  void HideVotePanel();
  void UpdateVoteTimer(int timer);

  // Control buttons.
  void SetActiveButtons(bool isPauseButtonActive, bool isStopButtonActive,
                        bool isWhoopsButtonActive, bool isMainButtonActive,
                        bool isPlayAgainButtonActive, bool isDifficultyButtonActive);
  void ShowConfirmButton();
  void HideConfirmButton();
  void OnPauseButtonClicked();
  void OnResumeButtonClicked();
  bool IsShownPaused() const;
  // Stop asks for intent: the first tap arms it (its caption asks for a second tap) for
  // kStopConfirmSeconds of frame time, a second tap in that time ends the game.
  void OnStopButtonClicked();
  void DisarmStop();
  bool stopArmed = false;
  static constexpr float kStopConfirmSeconds = 3.0f;
  void OnMainButtonClicked();
  void OnPlayAgainButtonClicked();
  void OnDifficultyButtonClicked();

  // Pop-in animations on the game clock.
  Routine EaseOutBack(Element* label, float time);
  Routine EaseOutElastic(Element* label, float time);
  Routine PlayAgain();
  Routine DisarmStopLater();

  Settings* settings = nullptr;  // the live settings record, set by the scene factory
  Session* session = nullptr;    // the app records' session, set by the scene factory
  PlayTime* clock = nullptr;     // the scene's game clock, set by the scene factory

 private:
  void BindCaption(Element* label, const std::string& key, std::vector<std::string> arguments);
  void ShowStopUnarmed();
  void ShowPaused(bool paused);
  RoutineHandle stopDisarm_;
};

// "mm:ss" of a whole number of seconds (minutes not capped: 6000 gives 100:00).
std::string TimerText(int seconds);
// "00:" and the seconds padded to two digits (60 gives 00:60).
std::string VoteTimerText(int seconds);

}  // namespace hg
