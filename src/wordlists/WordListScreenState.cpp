// Panel handling and navigation shared by the word-list screens.
#include "wordlists/WordListScreenState.h"

#include "frame/FiniteStateMachine.h"
#include "frame/Hushgrove.h"

namespace hg {

Settings* WordListScreenState::RootSettings() {
  Hushgrove* root = Hushgrove::Instance();
  return root ? &root->settings : &LiveSettings();
}

CustomListsDatastore* WordListScreenState::RootStore() {
  Hushgrove* root = Hushgrove::Instance();
  return root ? root->customListsDatastore : nullptr;
}

void WordListScreenState::OnEnableState() {
  if (panel) {
    if (panel->parent()) panel->parent()->SetActive(true);
    panel->SetActive(true);
  }
  if (backButton) backId_ = backButton->onClick.Add([this] { OnBackButtonClicked(); });
  if (mainButton) mainId_ = mainButton->onClick.Add([this] { OnMainButtonClicked(); });
}

void WordListScreenState::OnDisableState() {
  if (!panel) return;
  panel->SetActive(false);
  if (panel->parent()) panel->parent()->SetActive(false);
  if (backButton) backButton->onClick.Remove(backId_);
  if (mainButton) mainButton->onClick.Remove(mainId_);
}

void WordListScreenState::OnFirstFrame() {
  settings = RootSettings();
}

void WordListScreenState::OnBackButtonClicked() {
  ChangeState("MainSettingsState");
}

void WordListScreenState::OnMainButtonClicked() {
  ChangeState("MainState");
}

void WordListScreenState::ChangeState(const std::string& name) {
  if (fsm) fsm->ChangeState(name);
}

}  // namespace hg
