// The other-settings hub.
#include "settings/OtherSettingsState.h"

#include "model/ChosenWords.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Runs the hub for the remaining settings: a toggle for dealing roles, buttons to further screens
// and a confirmed reset of the chosen words. The toggle is redrawn from the settings through a
// subscription, while the Deluxe button is updated whenever the screen is enabled. The reset
// clears nothing until the message panel's OK handler runs. Create does not set chosenWords, which
// must be assigned before that.
OtherSettingsState* OtherSettingsState::Create(Engine& engine, Element* ui, Settings& settings,
                                               MessagePanel* messagePanel) {
  auto* s = CreateComponentObject<OtherSettingsState>(engine, "OtherSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "otherSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->deluxeOptionsButton = Child(panel, "deluxeOptionsButton");
  s->languageOptionsButton = Child(panel, "languageButton");
  s->messagePanel = messagePanel;
  s->dealRolesButton = MenuToggle(Child(panel, "dealRolesButton"));
  BindClick(panel, "dealRolesButton", [s] { s->OnDealRolesButtonClicked(); });
  BindClick(panel, "difficultyButton", [s] { s->OnDifficultyButtonClicked(); });
  BindClick(panel, "mayorChoiceButton", [s] { s->OnMayorChoiceButtonClicked(); });
  BindClick(panel, "randomSayingsButton", [s] { s->OnRandomSayingsButtonClicked(); });
  BindClick(panel, "deluxeOptionsButton", [s] { s->OnDeluxeOptionsButtonClicked(); });
  BindClick(panel, "languageButton", [s] { s->OnLanguageButtonClicked(); });
  BindClick(panel, "resetChosenButton", [s] { s->OnResetChosenButtonClicked(); });
  return s;
}

void OtherSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  // Edition changes are not subscribed to here, so a switch made on another screen shows when this
  // one is next enabled.
  if (settings) deluxeOptionsButton->SetActive(settings->edition == Edition::Deluxe);
}

void OtherSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onDealRolesChanged, [this] { OnDealRolesChanged(); });
  OnDealRolesChanged();
  OnEnableState();
}

void OtherSettingsState::OnResetChosenButtonClicked() {
  // Without a panel to ask in, the reset is dropped, so the words are never cleared unconfirmed.
  // The two dialog handlers rely on this check and use messagePanel directly.
  if (!messagePanel) return;
  messagePanel->Show(
      "ConfirmResetChosen", [this] { OnConfirmResetChosenOkButtonClicked(); },
      [this] { OnConfirmResetChosenCancelButtonClicked(); }, true, true);
}

void OtherSettingsState::OnConfirmResetChosenOkButtonClicked() {
  // Clears first and closes the dialog afterwards; cancelling only closes it.
  chosenWords->Clear();
  messagePanel->Hide();
}

void OtherSettingsState::OnConfirmResetChosenCancelButtonClicked() {
  messagePanel->Hide();
}

}  // namespace hg
