// Toggling, editing, deleting and creating custom lists.
#include "wordlists/CustomListsSettingsState.h"

#include <algorithm>

#include "frame/FiniteStateMachine.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "platform/Log.h"
#include "wordlists/EditCustomListSettingsState.h"

namespace hg {

// Keeps one button per stored custom list in step with the datastore and with the enabled lists in
// the settings. A click toggles the list in the settings, and the checkmark follows from the
// settings' event, not from the click. A delete takes the list out of the store at once but keeps
// its record, place and enabled state in deleted_, so undo can put it back until the timer or
// leaving the screen clears them. Buttons dropped by a delete or an undo wait in retired_ for the
// next update. checkmarkButtons points into the buttons that customListButtons owns, so both maps
// must change together.
void CustomListsSettingsState::OnCreate() {
  SettingsState::OnCreate();
  newButton->onClick.Add([this] { OnNewButtonClicked(); });
  editButton->onClick.Add([this] { OnEditButtonClicked(); });
  doneButton->onClick.Add([this] { OnDoneButtonClicked(); });
  doneButton->SetActive(false);
  undoButton->onClick.Add([this] { OnUndoButtonClicked(); });
  undoBar->SetActive(false);
}

void CustomListsSettingsState::OnUpdate() {
  retired_.clear();
  SettingsState::OnUpdate();
}

// The datastore pointer is set in OnFirstFrame, so an entry before that spawns nothing here and
// OnFirstFrame does the first fill. Later entries pick up what the editor saved.
void CustomListsSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  if (customListsDatastore) SpawnCustomListButtons();
}

void CustomListsSettingsState::OnDisableState() {
  SettingsState::OnDisableState();
  // Edit mode belongs to one visit, however the screen is left (back, new list, main); so does
  // the offer to undo a delete.
  OnDoneButtonClicked();
  HideUndo();
}

void CustomListsSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  customListsDatastore = records->customLists.get();
  SpawnCustomListButtons();
  subscriptions.Add(
      settings->onEnabledCustomListsChanged,
      [this](const std::string& key, bool enabled) { OnEnabledCustomListsChanged(key, enabled); });
}

// Reconciles in two passes: first every store key gets a button or refreshes the one it has, then
// buttons whose key has left the store go. With keys A and C and buttons A and B, A is refreshed,
// C is spawned and B is removed.
void CustomListsSettingsState::SpawnCustomListButtons() {
  if (!customListsDatastore) return;
  const std::vector<std::string>& keys = customListsDatastore->listKeys;
  for (const std::string& key : keys) {
    auto it = customListButtons.find(key);
    if (it != customListButtons.end())
      it->second->SetWordListData(customListsDatastore->GetCustomListShared(key));
    else if (auto record = customListsDatastore->GetCustomListShared(key))
      SpawnCustomListButton(record);
  }
  for (auto it = customListButtons.begin(); it != customListButtons.end();) {
    if (std::find(keys.begin(), keys.end(), it->first) == keys.end()) {
      // Goes first: it->first is gone once the button's entry is erased, and the checkmark pointer
      // would dangle.
      checkmarkButtons.erase(it->first);
      it = customListButtons.erase(it);  // the button hides and removes its element
    } else {
      ++it;
    }
  }
  editButton->SetInteractable(!customListButtons.empty());
  emptyText->SetActive(customListButtons.empty());
}

void CustomListsSettingsState::SpawnCustomListButton(
    const std::shared_ptr<WordListData>& wordListData) {
  auto button = std::make_unique<WordListButton>(
      content->tree()->Instantiate(*customListButtonTemplate, content));
  button->SetWordListData(wordListData);
  button->onClick.Add([this](WordListButton* b) { OnCustomListButtonClicked(b); });
  const std::string key = wordListData->ListKey();
  button->checkmark.SetCheckmarkState(settings && settings->IsCustomListEnabled(*wordListData));
  // The pointer outlives the move below, which hands over the unique_ptr and leaves the button
  // where it is.
  checkmarkButtons[key] = &button->checkmark;
  customListButtons[key] = std::move(button);
}

void CustomListsSettingsState::OnCustomListButtonClicked(WordListButton* wordListButton) {
  const auto& record = wordListButton->GetWordListData();
  if (!record || !settings) return;
  // The last enabled list cannot be switched off here: with a count of 1 and this list being the
  // one, the click only shows the message.
  if (settings->EnabledListsCount() == 1 && settings->IsCustomListEnabled(*record)) {
    if (messagePanel) ShowOk(messagePanel, "word_list_minimum");
    return;
  }
  settings->ToggleCustomList(*record);
}

void CustomListsSettingsState::OnEnabledCustomListsChanged(const std::string& listKey,
                                                           bool isEnabled) {
  log::Info("listKey: " + listKey);
  auto it = checkmarkButtons.find(listKey);
  // A key without a button is skipped. Undo toggles the restored list before its button exists;
  // SpawnCustomListButton then reads the state from the settings.
  if (it != checkmarkButtons.end()) it->second->SetCheckmarkState(isEnabled);
}

void CustomListsSettingsState::OnEditButtonClicked() {
  if (!customListsDatastore) return;
  for (const std::string& key : customListsDatastore->listKeys) {
    auto it = customListButtons.find(key);
    if (it == customListButtons.end()) continue;
    it->second->ShowEditControls([this](WordListButton* b) { OnCustomListEditButtonClicked(b); },
                                 [this](WordListButton* b) { OnCustomListDeleteButtonClicked(b); });
  }
  editButton->SetActive(false);
  doneButton->SetActive(true);
}

void CustomListsSettingsState::OnDoneButtonClicked() {
  for (auto& [key, button] : customListButtons) button->HideEditControls();
  doneButton->SetActive(false);
  editButton->SetActive(true);
}

void CustomListsSettingsState::OnCustomListEditButtonClicked(WordListButton* wordListButton) {
  OnDoneButtonClicked();
  // Must precede the state change, because the editor's OnEnableState fills its inputs from this
  // record.
  if (editCustomListSettingsState)
    editCustomListSettingsState->SetWordListData(wordListButton->GetWordListData());
  if (fsm) fsm->ChangeState(editCustomListSettingsState);
}

void CustomListsSettingsState::OnNewButtonClicked() {
  if (editCustomListSettingsState) editCustomListSettingsState->SetWordListData(nullptr);
  if (fsm) fsm->ChangeState(editCustomListSettingsState);
}

void CustomListsSettingsState::OnCustomListDeleteButtonClicked(WordListButton* wordListButton) {
  // Held here: dropping the button from the map destroys the button that raised this event.
  const std::shared_ptr<WordListData> record = wordListButton->GetWordListData();
  if (!record || !customListsDatastore) return;
  const std::string key = record->ListKey();
  const std::vector<std::string>& keys = customListsDatastore->listKeys;
  const bool enabled = settings && settings->IsCustomListEnabled(*record);
  // keys refers to the store's own vector, so the place has to be found before DeleteCustomList.
  // Deleting B from A, B, C records position 1.
  deleted_ = {record, static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin()),
              enabled};
  if (enabled) settings->ToggleCustomList(*record);
  customListsDatastore->DeleteCustomList(*record);
  // The list goes at once; the bar offers it back for a few seconds.
  undoText->BindText("custom_deleted", {record->listname});
  undoBar->SetActive(true);
  // Only the latest delete can be undone, and it gets the full wait. After deletes at 0 and 3
  // seconds the bar goes at 8; the first timer would have hidden it at 5.
  StopRoutine(undoTimer_);
  undoTimer_ = StartRoutine(HideUndoLater());
  checkmarkButtons.erase(key);
  auto it = customListButtons.find(key);
  if (it != customListButtons.end()) {
    // This click is still being raised on the button's elements: hide it now, release it on the
    // next update.
    it->second->element->SetActive(false);
    retired_.push_back(std::move(it->second));
    customListButtons.erase(it);
  }
  if (customListButtons.empty()) {
    OnDoneButtonClicked();
    editButton->SetInteractable(false);
    emptyText->SetActive(true);
  }
}

Routine CustomListsSettingsState::HideUndoLater() {
  co_await WaitSeconds{kUndoSeconds};
  HideUndo();
}

void CustomListsSettingsState::HideUndo() {
  StopRoutine(undoTimer_);
  undoBar->SetActive(false);
  deleted_ = {};
}

void CustomListsSettingsState::OnUndoButtonClicked() {
  // Copied because HideUndo resets deleted_.
  const Deleted d = deleted_;
  HideUndo();
  if (!d.record || !customListsDatastore) return;
  if (!customListsDatastore->RestoreCustomList(d.record, d.position)) {
    if (messagePanel) ShowOk(messagePanel, "list_save_failed");
    return;
  }
  // The call is a toggle, so on a list that is already enabled it would switch it off.
  if (d.enabled && settings && !settings->IsCustomListEnabled(*d.record))
    settings->ToggleCustomList(*d.record);
  // Entries are added at the end of the content: rebuild them so the list is back in its place.
  const bool editing = doneButton->active();
  for (auto& [key, button] : customListButtons) {
    button->element->SetActive(false);
    retired_.push_back(std::move(button));
  }
  // The moved-from entries hold null pointers, and SpawnCustomListButtons would find their keys
  // and call through them, so the map must be empty first.
  customListButtons.clear();
  checkmarkButtons.clear();
  SpawnCustomListButtons();
  // The rebuilt buttons start without edit controls, so edit mode is applied to them again.
  if (editing) OnEditButtonClicked();
}

void CustomListsSettingsState::OnBackButtonClicked() {
  GoTo("WordListsSettingsState");
}

}  // namespace hg
