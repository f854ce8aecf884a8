// The settings hub.
#include "settings/MainSettingsState.h"

#include "frame/FiniteStateMachine.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Builds and runs the settings hub. Create looks up the panel's elements by name and ties the
// buttons to their handlers; OnFirstFrame subscribes to edition changes and draws the first state,
// and OnEnableState redraws on each visit. An edition tap passes through AskForEdition, which asks
// in the message panel, and on confirmation SetEdition stores the choice; OnEditionChanged then
// shows it on the buttons. Create does not set localization, which must be assigned before
// OnEnableState runs.
MainSettingsState* MainSettingsState::Create(Engine& engine, Element* ui, Settings& settings,
                                             MessagePanel* messagePanel) {
  auto* s = CreateComponentObject<MainSettingsState>(engine, "MainSettingsState");
  s->settings = &settings;
  Element* panel = Child(ui, "settingsPanel");
  // Both names point to one element, so activating settingsPanel and fading canvasGroup act on the
  // same panel.
  s->settingsPanel = s->canvasGroup = panel;
  s->editionsRectTransform = Child(panel, "editionsRow");
  s->classicEditionButton = Child(panel, "classicEditionButton");
  s->baseEditionButton = Child(panel, "baseEditionButton");
  s->deluxeEditionButton = Child(panel, "deluxeEditionButton");
  s->settingsRectTransform = Child(panel, "settingsCategories");
  s->learnMoreCanvasGroup = Child(panel, "learnMore");
  s->messagePanel = messagePanel;
  s->audioSettingsStringEvent = {Child(panel, "audioEditText"), "settings_audio"};
  s->timerSettingsStringEvent = {Child(panel, "timersEditText"), "settings_timers"};
  s->wordListsSettingsStringEvent = {Child(panel, "wordListsEditText"), "settings_wordlists"};
  s->otherSettingsStringEvent = {Child(panel, "otherEditText"), "settings_other"};
  // The click handlers keep the raw pointer s, so the state has to live as long as the panel can
  // deliver clicks.
  BindClick(panel, "classicEditionButton", [s] { s->OnClassicEditionButtonClicked(); });
  BindClick(panel, "baseEditionButton", [s] { s->OnBaseEditionButtonClicked(); });
  BindClick(panel, "deluxeEditionButton", [s] { s->OnDeluxeEditionButtonClicked(); });
  BindClick(panel, "backButton", [s] { s->OnBackButtonClicked(); });
  BindClick(panel, "helpButton", [s] { s->OnHelpButtonClicked(); });
  BindClick(panel, "audioEditButton", [s] { s->OnAudioEditButtonClicked(); });
  BindClick(panel, "timersEditButton", [s] { s->OnTimersEditButtonClicked(); });
  BindClick(panel, "wordListsEditButton", [s] { s->OnWordListsEditButtonClicked(); });
  BindClick(panel, "otherEditButton", [s] { s->OnOtherEditButtonClicked(); });
  return s;
}

void MainSettingsState::OnEnableState() {
  if (settings) {
    const bool editionsShown = localization->SelectedLocale() == "en";
    editionsRectTransform->SetActive(editionsShown);
    settingsRectTransform->SetClass(editionsShown ? kCategoriesBelowEditionsClass
                                                  : kCategoriesClass);
    audioSettingsStringEvent.Refresh();
    timerSettingsStringEvent.Refresh();
    wordListsSettingsStringEvent.Refresh();
    otherSettingsStringEvent.Refresh();
  }
  settingsPanel->SetActive(true);
  learnMoreCanvasGroup->SetInteractable(true);
  canvasGroup->SetAlpha(1);
  canvasGroup->SetInteractable(true);
}

void MainSettingsState::OnDisableState() {
  learnMoreCanvasGroup->SetInteractable(false);
  canvasGroup->SetAlpha(0);
  canvasGroup->SetInteractable(false);
}

void MainSettingsState::OnFirstFrame() {
  subscriptions_.Add(settings->onEditionChanged, [this] { OnEditionChanged(); });
  // The subscription reports later changes only, so the texts, the edition row and the button
  // colours are drawn once by hand here.
  OnEnableState();
  OnEditionChanged();
}

void MainSettingsState::OnUpdate() {
  if (keys && keys->TakeBackStep()) OnBackButtonClicked();
}

void MainSettingsState::OnEditionChanged() {
  const std::pair<Element*, Edition> buttons[] = {{classicEditionButton, Edition::Classic},
                                                  {baseEditionButton, Edition::Base},
                                                  {deluxeEditionButton, Edition::Deluxe}};
  // Only opacity tells the choice apart: when UsableEdition gives Base, the three buttons get
  // 0.33, 1 and 0.33.
  for (const auto& [button, edition] : buttons)
    button->SetColor({1, 1, 1, UsableEdition(settings->edition) == edition ? 1.0f : 0.33f});
}

void MainSettingsState::AskForEdition(Edition edition) {
  // The edition already stored needs no question, and without a message panel the tap is dropped
  // rather than changing the edition unasked.
  if (!settings || settings->edition == edition || !messagePanel) return;
  messagePanel->Show(
      "change_edition_message", [this, edition] { SetEdition(edition); },
      [this] { messagePanel->Hide(); }, true, true);
}

// SetClassicEdition and its siblings come here without a dialog, so messagePanel may be null;
// settings may not.
void MainSettingsState::SetEdition(Edition edition) {
  settings->SetEdition(edition);
  if (messagePanel) messagePanel->Hide();
}

void MainSettingsState::GoTo(const std::string& stateName) {
  if (fsm) fsm->ChangeState(stateName);
}

}  // namespace hg
