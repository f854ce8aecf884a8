// The custom lists with checkmarks: enable or disable them; in edit mode open one in the editor
// or delete it; start a new list. Buttons are reconciled with the store on every entry: existing
// buttons keep their order and new lists are added at the end.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "presentation/MessagePanel.h"
#include "settings/SettingsState.h"
#include "wordlists/WordListButton.h"

namespace hg {

class EditCustomListSettingsState;

class CustomListsSettingsState : public SettingsState {
 public:
  Element* customListButtonTemplate = nullptr;
  Element* content = nullptr;
  Element* newButton = nullptr;
  Element* editButton = nullptr;
  Element* doneButton = nullptr;
  Element* emptyText = nullptr;  // how to make a list, while there is none
  Element* undoBar = nullptr;    // after a delete, for kUndoSeconds: the name and Undo
  Element* undoText = nullptr;
  Element* undoButton = nullptr;
  static constexpr float kUndoSeconds = 5.0f;
  MessagePanel* messagePanel = nullptr;
  EditCustomListSettingsState* editCustomListSettingsState = nullptr;
  std::map<std::string, std::unique_ptr<WordListButton>> customListButtons;
  std::map<std::string, CheckmarkButton*> checkmarkButtons;
  CustomListsDatastore* customListsDatastore = nullptr;

  void OnCreate() override;
  void OnEnableState() override;
  void OnDisableState() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnNewButtonClicked();
  void OnEditButtonClicked();
  void OnDoneButtonClicked();
  void OnBackButtonClicked() override;
  void SpawnCustomListButtons();
  void SpawnCustomListButton(const std::shared_ptr<WordListData>& wordListData);
  void OnCustomListButtonClicked(WordListButton* wordListButton);
  void OnCustomListEditButtonClicked(WordListButton* wordListButton);
  void OnCustomListDeleteButtonClicked(WordListButton* wordListButton);
  void OnEnabledCustomListsChanged(const std::string& listKey, bool isEnabled);
  void OnUndoButtonClicked();

 private:
  std::vector<std::unique_ptr<WordListButton>> retired_;  // deleted, released next update
  // The last deleted list while its Undo is offered: the record, its place and whether it was on.
  struct Deleted {
    std::shared_ptr<WordListData> record;
    size_t position = 0;
    bool enabled = false;
  };
  Deleted deleted_;
  RoutineHandle undoTimer_;
  Routine HideUndoLater();
  void HideUndo();
};

}  // namespace hg
