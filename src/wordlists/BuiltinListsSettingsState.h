// The built-in lists of the current language, each with a checkmark that enables or disables it.
// The buttons are rebuilt on every entry, so a change of language shows the new locale's lists.
#pragma once

#include <memory>
#include <vector>

#include "presentation/MessagePanel.h"
#include "settings/SettingsState.h"
#include "wordlists/WordListButton.h"

namespace hg {

class BuiltinListsSettingsState : public SettingsState {
 public:
  Element* wordListButtonTemplate = nullptr;
  Element* content = nullptr;
  MessagePanel* messagePanel = nullptr;
  std::vector<std::unique_ptr<WordListButton>> wordListButtons;
  std::vector<CheckmarkButton*> checkmarkButtons;  // of the button at the same position

  void OnEnableState() override;
  void OnFirstFrame() override;
  void SpawnBuiltinListButtons();
  void OnBuiltinListButtonClicked(WordListButton* wordListButton);
  void OnEnabledBuiltinListsChanged(const std::string& listName, bool isEnabled);
  void OnBackButtonClicked() override { GoTo("WordListsSettingsState"); }
};

}  // namespace hg
