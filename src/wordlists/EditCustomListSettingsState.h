// The custom list editor: a name, a difficulty and the words. It checks the input, cleans the
// words, saves the list in the store and keeps the enabled lists in step when a list's key
// changes. Opened empty for a new list or with an existing list's record.
#pragma once

#include <memory>

#include "model/Enums.h"
#include "model/wordlists/WordListData.h"
#include "model/wordlists/WordRule.h"
#include "presentation/MessagePanel.h"
#include "settings/SettingsState.h"
#include "wordlists/UseInGamesSwitch.h"
#include "wordlists/WordListWidgets.h"

namespace hg {

class EditCustomListSettingsState : public SettingsState {
 public:
  Element* listNameInput = nullptr;
  Element* wordListInput = nullptr;
  Element* difficultyButton = nullptr;
  Element* difficultyText = nullptr;
  Element* wordCountText = nullptr;
  Element* listNameCountText = nullptr;  // "12/40" beside the name, as one types
  Element* leftOutText = nullptr;        // after a save: what was left out of the words and why
  Element* saveButton = nullptr;
  Element* titleText = nullptr;
  Element* useInGamesButton = nullptr;
  UseInGamesSwitch useInGames;
  MessagePanel* messagePanel = nullptr;
  Difficulty difficulty = Difficulty::Easy;
  CustomListsDatastore* customListsDatastore = nullptr;

  // The list to edit (none for a new list); set before the editor is opened.
  void SetWordListData(std::shared_ptr<WordListData> data) { wordListData_ = std::move(data); }
  const std::shared_ptr<WordListData>& wordListData() const { return wordListData_; }
  int WordListWordCount() const { return wordListData_ ? wordListData_->WordCount() : 0; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnableState() override;
  void OnDisableState() override;
  void OnDifficultyButtonClicked();
  void UpdateDifficulty();
  void OnSaveButtonClicked();
  void OnSaveOkButtonClicked();
  void OnBackButtonClicked() override;
  bool HasUnsavedChanges() const;
  void OnUnsavedChangesOkButtonClicked();
  void OnUnsavedChangesCancelButtonClicked();

 private:
  void RefreshTitle();
  void RefreshWordCount();
  void OnListNameEdited(const std::string& value);
  void RefreshNameCount();
  void ShowLeftOut(const CleanedWords& cleaned);
  void ShowSaveMessage(const std::string& key);
  std::shared_ptr<WordListData> wordListData_;
  Event<>::Id saveId_ = 0;
};

}  // namespace hg
