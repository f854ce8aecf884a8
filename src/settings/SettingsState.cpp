// The settings screens' shared show, hide, back and main handling.
#include "settings/SettingsState.h"

namespace hg {

// The panels sit below the header logo and inside the screen's safe area through the layout's
// classes; the UI tree has no rectangles to inset here.
void SettingsState::OnEnableState() {
  if (!parentRectTransform) parentRectTransform = panel->parent();
  if (parentRectTransform) parentRectTransform->SetActive(true);
  panel->SetActive(true);
  // Shown twice in a row (a screen's first frame repeats its show step): bind once.
  UnbindButtons();
  backListener_ = backButton->onClick.Add([this] { OnBackButtonClicked(); });
  mainListener_ = mainButton->onClick.Add([this] { OnMainButtonClicked(); });
}

void SettingsState::UnbindButtons() {
  if (backListener_) backButton->onClick.Remove(backListener_);
  if (mainListener_) mainButton->onClick.Remove(mainListener_);
  backListener_ = mainListener_ = 0;
}

void SettingsState::OnDisableState() {
  panel->SetActive(false);
  if (parentRectTransform) parentRectTransform->SetActive(false);
  UnbindButtons();
}

void SettingsState::OnUpdate() {
  if (keys && keys->TakeBackStep()) OnBackButtonClicked();
}

void SettingsState::OnBackButtonClicked() {
  GoTo("MainSettingsState");
}

void SettingsState::OnMainButtonClicked() {
  GoTo("MainState");
}

void SettingsState::GoTo(const std::string& stateName) {
  if (fsm) fsm->ChangeState(stateName);
}

}  // namespace hg
