// The timer settings screen.
#include "settings/TimersSettingsState.h"

#include "presentation/GameTimerArguments.h"
#include "presentation/LayoutBinding.h"

namespace hg {

TimersSettingsState* TimersSettingsState::Create(Engine& engine, Element* ui, Settings& settings) {
  auto* s = CreateComponentObject<TimersSettingsState>(engine, "TimersSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "timersSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->gameTimerEnabledButton = MenuToggle(Child(panel, "gameTimerEnabledButton"));
  s->oneMinWarningEnabledButton = MenuToggle(Child(panel, "oneMinWarningEnabledButton"));
  s->thirtySecWarningEnabledButton = MenuToggle(Child(panel, "thirtySecWarningEnabledButton"));
  s->gameTimerEnabledStringEvent = {
      Child(panel, "gameTimerEnabledText"), "timers_game_timer_enabled",
      [s] { return std::vector{Arg(s->settings->gameTimerEnabled)}; }};
  s->gameTimerStringEvent = {Child(panel, "gameTimerText"), "timers_game_timer",
                             [s] { return GameTimerArguments(*s->settings); }};
  s->oneMinWarningStringEvent = {Child(panel, "oneMinWarningText"), "timers_one_min_warning"};
  s->thirtySecWarningStringEvent = {Child(panel, "thirtySecWarningText"),
                                    "timers_thirty_sec_warning"};
  s->roleTimerStringEvent = {Child(panel, "roleTimerText"), "timers_role_timer",
                             [s] { return std::vector{Arg(s->settings->roleTimer)}; }};
  BindClick(panel, "gameTimerEnabledButton", [s] { s->OnGameTimerEnabledButtonClicked(); });
  BindClick(panel, "gameTimerAddButton", [s] { s->OnGameTimerAddButtonClicked(); });
  BindClick(panel, "gameTimerSubtractButton", [s] { s->OnGameTimerSubtractButtonClicked(); });
  BindClick(panel, "oneMinWarningEnabledButton", [s] { s->OnOneMinWarningEnabledButtonClicked(); });
  BindClick(panel, "thirtySecWarningEnabledButton",
            [s] { s->OnThirtySecWarningEnabledButtonClicked(); });
  BindClick(panel, "roleTimerAddButton", [s] { s->OnRoleTimerAddButtonClicked(); });
  BindClick(panel, "roleTimerSubtractButton", [s] { s->OnRoleTimerSubtractButtonClicked(); });
  return s;
}

void TimersSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onGameTimerEnabledChanged, [this] { OnGameTimerEnabledChanged(); });
  subscriptions.Add(settings->onGameTimerChanged, [this] { OnGameTimerChanged(); });
  subscriptions.Add(settings->onOneMinWarningEnabledChanged,
                    [this] { OnOneMinWarningEnabledChanged(); });
  subscriptions.Add(settings->onThirtySecWarningEnabledChanged,
                    [this] { OnThirtySecWarningEnabledChanged(); });
  subscriptions.Add(settings->onRoleTimerChanged, [this] { OnRoleTimerChanged(); });
  OnGameTimerEnabledChanged();
  gameTimerStringEvent.Refresh();
  oneMinWarningStringEvent.Refresh();
  thirtySecWarningStringEvent.Refresh();
  OnOneMinWarningEnabledChanged();
  OnThirtySecWarningEnabledChanged();
  roleTimerStringEvent.Refresh();
}

void TimersSettingsState::OnGameTimerEnabledChanged() {
  gameTimerEnabledStringEvent.Refresh();
  gameTimerEnabledButton.SetToggleButtonState(settings->gameTimerEnabled);
}

void TimersSettingsState::OnOneMinWarningEnabledChanged() {
  oneMinWarningEnabledButton.SetToggleButtonState(settings->oneMinWarningEnabled);
}

void TimersSettingsState::OnThirtySecWarningEnabledChanged() {
  thirtySecWarningEnabledButton.SetToggleButtonState(settings->thirtySecWarningEnabled);
}

void TimersSettingsState::OnGameTimerEnabledButtonClicked() {
  settings->SetGameTimerEnabled(!settings->gameTimerEnabled);
}
void TimersSettingsState::OnGameTimerAddButtonClicked() {
  settings->SetGameTimerSettings(settings->gameTimer + 1);
}
void TimersSettingsState::OnGameTimerSubtractButtonClicked() {
  settings->SetGameTimerSettings(settings->gameTimer - 1);
}
void TimersSettingsState::OnOneMinWarningEnabledButtonClicked() {
  settings->SetOneMinWarningEnabled(!settings->oneMinWarningEnabled);
}
void TimersSettingsState::OnThirtySecWarningEnabledButtonClicked() {
  settings->SetThirtySecWarningEnabled(!settings->thirtySecWarningEnabled);
}
void TimersSettingsState::OnRoleTimerAddButtonClicked() {
  settings->SetRoleTimer(settings->roleTimer + 1);
}
void TimersSettingsState::OnRoleTimerSubtractButtonClicked() {
  settings->SetRoleTimer(settings->roleTimer - 1);
}

}  // namespace hg
