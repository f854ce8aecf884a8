// The timer settings: the day timer on/off and its length, its two spoken warnings, and the role
// timer (how long a woken role sees the word). Back goes to the settings hub, also when the screen
// was reached by holding the main screen's timer button.
#pragma once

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

  static TimersSettingsState* Create(Engine& engine, Element* ui, Settings& settings);

  void OnFirstFrame() override;
  void OnGameTimerEnabledChanged();
  void OnGameTimerChanged() { gameTimerStringEvent.Refresh(); }
  void OnOneMinWarningEnabledChanged();
  void OnThirtySecWarningEnabledChanged();
  void OnRoleTimerChanged() { roleTimerStringEvent.Refresh(); }

  void OnGameTimerEnabledButtonClicked();
  void OnGameTimerAddButtonClicked();
  void OnGameTimerSubtractButtonClicked();
  void OnOneMinWarningEnabledButtonClicked();
  void OnThirtySecWarningEnabledButtonClicked();
  void OnRoleTimerAddButtonClicked();
  void OnRoleTimerSubtractButtonClicked();
};

}  // namespace hg
