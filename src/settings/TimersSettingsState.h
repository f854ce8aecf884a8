// The timer settings: the day timer on/off and its length, its two spoken warnings, and the role
// timer (how long a woken role sees the word), and whether the Mayor's answers are counted on the
// phone with how many tokens of each kind. Back goes to the settings hub, also when the screen
// was reached by holding the main screen's timer button.
#pragma once

#include <vector>

#include "model/AnswerTokens.h"
#include "presentation/TextBinding.h"
#include "presentation/ToggleButton.h"
#include "settings/SettingsState.h"

namespace hg {

class TimersSettingsState : public SettingsState {
 public:
  ToggleButton gameTimerEnabledButton;
  TextBinding gameTimerEnabledStringEvent;
  TextBinding gameTimerStringEvent;
  ToggleButton oneMinWarningEnabledButton;
  TextBinding oneMinWarningStringEvent;  // static text
  ToggleButton thirtySecWarningEnabledButton;
  TextBinding thirtySecWarningStringEvent;  // static text
  TextBinding roleTimerStringEvent;
  ToggleButton answerTokensEnabledButton;
  TextBinding answerTokensEnabledStringEvent;
  Element* answerTokenCountRows = nullptr;
  // The content's kinds of token, a row each with the table's count.
  std::vector<TokenKind> tokenKinds;
  std::vector<TextBinding> tokenCountStringEvents;

  static TimersSettingsState* Create(Engine& engine, Element* ui, Settings& settings,
                                     std::vector<TokenKind> tokenKinds = {});

  void OnFirstFrame() override;
  void OnGameTimerEnabledChanged();
  void OnGameTimerChanged() { gameTimerStringEvent.Refresh(); }
  void OnOneMinWarningEnabledChanged();
  void OnThirtySecWarningEnabledChanged();
  void OnRoleTimerChanged() { roleTimerStringEvent.Refresh(); }
  void OnAnswerTokensChanged();
  void OnAnswerTokenCountsChanged();

  void OnGameTimerEnabledButtonClicked();
  void OnGameTimerAddButtonClicked();
  void OnGameTimerSubtractButtonClicked();
  void OnOneMinWarningEnabledButtonClicked();
  void OnThirtySecWarningEnabledButtonClicked();
  void OnRoleTimerAddButtonClicked();
  void OnRoleTimerSubtractButtonClicked();
  void OnAnswerTokensEnabledButtonClicked();
  void OnTokenCountButtonClicked(size_t kind, int step);
};

}  // namespace hg
