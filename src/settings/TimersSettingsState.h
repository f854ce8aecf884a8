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

// The arguments of the day-length captions: the set length in minutes, the whole minutes of the
// day (halved with speed words), the tens of seconds a halved odd length adds (3 or 0), and
// whether speed words are on. "{1}:{2}0" thus reads 2:30 for a halved five.
std::vector<std::string> GameTimerArguments(const Settings& settings);

}  // namespace hg
