// Showing and toggling the built-in lists of the selected locale.
#include "wordlists/BuiltinListsSettingsState.h"

#include "platform/Log.h"

namespace hg {

void BuiltinListsSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  SpawnBuiltinListButtons();
}

// The subscription is added here, once, rather than on each entry, which would add another handler
// every time. Spawning again after OnEnableState leaves no duplicates, as it clears the earlier
// buttons first.
void BuiltinListsSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  SpawnBuiltinListButtons();
  subscriptions.Add(settings->onEnabledBuiltinListsChanged,
                    [this](const std::string& name, bool enabled) {
                      OnEnabledBuiltinListsChanged(name, enabled);
                    });
}

void BuiltinListsSettingsState::SpawnBuiltinListButtons() {
  // Both vectors are cleared together because the checkmark pointers point into the buttons.
  wordListButtons.clear();  // each button hides and removes its element
  checkmarkButtons.clear();
  const std::string locale = records->localization.SelectedLocale();
  for (const BuiltinListData& list : records->content().builtinLists) {
    if (list.locale != locale) continue;
    auto button = std::make_unique<WordListButton>(
        content->tree()->Instantiate(*wordListButtonTemplate, content));
    button->SetBuiltinListData(&list);
    button->onClick.Add([this](WordListButton* b) { OnBuiltinListButtonClicked(b); });
    button->checkmark.SetCheckmarkState(settings->IsBuiltinListEnabled(list));
    // The address stays valid after the move below: only ownership moves, not the button.
    checkmarkButtons.push_back(&button->checkmark);
    wordListButtons.push_back(std::move(button));
  }
}

void BuiltinListsSettingsState::OnBuiltinListButtonClicked(WordListButton* wordListButton) {
  const BuiltinListData* list = wordListButton->GetBuiltinListData();
  if (!list) return;
  // Refuses only to switch off the last enabled list; with one list enabled, a click on a
  // different one still goes through.
  if (settings->EnabledListsCount() == 1 && settings->IsBuiltinListEnabled(*list)) {
    if (messagePanel) ShowOk(messagePanel, "word_list_minimum");
    return;
  }
  // The checkmark is not touched here; it follows the settings' change event.
  settings->ToggleBuiltinList(*list);
}

void BuiltinListsSettingsState::OnEnabledBuiltinListsChanged(const std::string& listName,
                                                             bool isEnabled) {
  // The two vectors share positions. A name with no button on screen, such as another locale's
  // list, changes nothing.
  for (size_t i = 0; i < wordListButtons.size(); ++i) {
    const BuiltinListData* list = wordListButtons[i]->GetBuiltinListData();
    if (list && list->listName == listName) {
      checkmarkButtons[i]->SetCheckmarkState(isEnabled);
      return;
    }
  }
}

}  // namespace hg
