// The other-settings hub: whether the roles are dealt on this phone, the game option screens, the
// language screen and forgetting the words played so far. The edition options are offered in
// Deluxe only.
#pragma once

#include "presentation/MessagePanel.h"
#include "presentation/ToggleButton.h"
#include "settings/SettingsState.h"

namespace hg {

class OtherSettingsState : public SettingsState {
 public:
  Element* deluxeOptionsButton = nullptr;
  Element* languageOptionsButton = nullptr;
  ToggleButton dealRolesButton;  // "Deal roles on this phone"
  MessagePanel* messagePanel = nullptr;
  ChosenWords* chosenWords =
      nullptr;  // the played words its reset button clears, set by the factory

  static OtherSettingsState* Create(Engine& engine, Element* ui, Settings& settings,
                                    MessagePanel* messagePanel);

  void OnEnableState() override;
  void OnFirstFrame() override;

  void OnDifficultyButtonClicked() { GoTo("DifficultySettingsState"); }
  void OnMayorChoiceButtonClicked() { GoTo("MayorChoiceSettingsState"); }
  void OnRandomSayingsButtonClicked() { GoTo("RandomSayingsSettingsState"); }
  void OnDeluxeOptionsButtonClicked() { GoTo("DeluxeOptionsSettingsState"); }
  void OnLanguageButtonClicked() { GoTo("LanguageSettingsState"); }
  void OnDealRolesButtonClicked() { settings->SetDealRoles(!settings->dealRoles); }
  void OnDealRolesChanged() { dealRolesButton.SetToggleButtonState(settings->dealRoles); }
  void OnResetChosenButtonClicked();
  void OnConfirmResetChosenOkButtonClicked();
  void OnConfirmResetChosenCancelButtonClicked();
};

}  // namespace hg
