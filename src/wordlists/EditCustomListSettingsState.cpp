// Filling, checking and saving a custom list, and leaving with or without unsaved changes.
#include "wordlists/EditCustomListSettingsState.h"

#include "model/Unicode.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/WordRule.h"
#include "platform/Log.h"
#include "presentation/DifficultyColors.h"

namespace hg {

// Edits one custom list through wordListData_, which is null for a new list and otherwise the
// record shared with the store. OnEnableState fills the inputs from it, so it must be set before
// the screen is entered. Saving turns the inputs into a trimmed, capped name, a difficulty number
// and cleaned words. An existing record is changed in place and restored if the store refuses; a
// new one stays in wordListData_ only if the store accepts it, and later saves then replace it.
// Leaving compares name and words with the record through the same cleaning and asks before
// dropping changes.
void EditCustomListSettingsState::OnCreate() {
  SettingsState::OnCreate();
  difficultyButton->onClick.Add([this] { OnDifficultyButtonClicked(); });
  listNameInput->onValueChanged.Add([this](const std::string& v) { OnListNameEdited(v); });
  useInGames.Bind(useInGamesButton, settings, messagePanel);
  saveButton->SetActive(false);
}

// The name is cut at kMaxListNameLength as it is typed; the count beside it says how far one is.
void EditCustomListSettingsState::OnListNameEdited(const std::string& value) {
  const std::string capped = CapListName(value);
  // Written back only when something was cut, so a change event raised by SetValue itself would
  // find nothing left to cut and end there.
  if (capped != value) listNameInput->SetValue(capped);
  RefreshNameCount();
}

void EditCustomListSettingsState::RefreshNameCount() {
  listNameCountText->BindText(
      "editor_name_count",
      {std::to_string(Utf8Length(listNameInput->value())), std::to_string(kMaxListNameLength)});
}

// Adds one line for each count that is not zero and hides the text when there is none. With 2
// words too long, no duplicates and 1 line with a comma, it shows two lines joined by one line
// feed.
void EditCustomListSettingsState::ShowLeftOut(const CleanedWords& cleaned) {
  std::string text;
  auto line = [&](const std::string& key, std::vector<std::string> args) {
    if (!text.empty()) text += "\n";
    text += leftOutText->tree()->Resolve(key, std::move(args));
  };
  if (cleaned.tooLong)
    line("editor_left_out_long", {std::to_string(cleaned.tooLong), std::to_string(kMaxWordLength)});
  if (cleaned.duplicates) line("editor_left_out_duplicates", {std::to_string(cleaned.duplicates)});
  if (cleaned.linesWithComma) line("editor_split_commas", {std::to_string(cleaned.linesWithComma)});
  leftOutText->SetText(text);
  leftOutText->SetActive(!text.empty());
}

void EditCustomListSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  customListsDatastore = records->customLists.get();
  useInGames.Subscribe(subscriptions);
}

void EditCustomListSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  // Covers an entry that comes before OnFirstFrame has set the pointer.
  if (!customListsDatastore) customListsDatastore = records->customLists.get();
  mainButton->SetActive(false);
  saveButton->SetActive(true);
  // Added on each entry and removed by this id in OnDisableState; otherwise a second visit would
  // make one click save twice.
  saveId_ = saveButton->onClick.Add([this] { OnSaveButtonClicked(); });
  if (wordListData_) {
    int d = 0;
    // Text that is not a number, or a number outside 0 to kDifficultyCount - 1, falls back to 0:
    // both "abc" and "-1" do.
    if (!ParseInt(wordListData_->difficulty, &d) || d < 0 || d >= kDifficultyCount) d = 0;
    difficulty = static_cast<Difficulty>(d);
    UpdateDifficulty();
    listNameInput->SetValue(CapListName(wordListData_->listname));
    // The record separates words with commas, the input with line feeds: "cat,dog" is shown as two
    // lines.
    wordListInput->SetValue(ReplaceAll(wordListData_->wordlist, ",", "\n"));
    RefreshWordCount();
    wordCountText->SetActive(true);
    useInGames.ShowStored(*wordListData_);
  } else {
    difficulty = Difficulty::Easy;
    UpdateDifficulty();
    listNameInput->SetValue("");
    wordListInput->SetValue("");
    wordCountText->SetActive(false);
    useInGames.ShowUnstored();
  }
  RefreshTitle();
  leftOutText->SetActive(false);
  RefreshNameCount();
}

void EditCustomListSettingsState::OnDisableState() {
  SettingsState::OnDisableState();
  mainButton->SetActive(true);
  saveButton->SetActive(false);
  saveButton->onClick.Remove(saveId_);
}

void EditCustomListSettingsState::OnDifficultyButtonClicked() {
  const int d = static_cast<int>(difficulty);
  // Steps through the values and wraps after 3: 2 becomes 3, and 3 becomes Easy.
  difficulty = d >= 3 ? Difficulty::Easy : static_cast<Difficulty>(d + 1);
  UpdateDifficulty();
}

void EditCustomListSettingsState::UpdateDifficulty() {
  const std::string d = std::to_string(static_cast<int>(difficulty));
  difficultyText->BindText("editor_difficulty", {d});
  difficultyButton->SetColor(DifficultyColor(difficulty));
}

// "New list" until the list is first stored, then "Edit list".
void EditCustomListSettingsState::RefreshTitle() {
  titleText->BindText(wordListData_ ? "editor_title" : "editor_new_title");
}

void EditCustomListSettingsState::RefreshWordCount() {
  wordCountText->BindText("editor_word_count", {std::to_string(WordListWordCount())});
}

void EditCustomListSettingsState::ShowSaveMessage(const std::string& key) {
  if (messagePanel)
    messagePanel->Show(
        key, [this] { OnSaveOkButtonClicked(); }, nullptr, true, false);
}

void EditCustomListSettingsState::OnSaveOkButtonClicked() {
  if (messagePanel) messagePanel->Hide();
}

void EditCustomListSettingsState::OnSaveButtonClicked() {
  // Trimmed before it is capped, so blanks in front do not use up the allowed length.
  const std::string listName = CapListName(TrimWhiteSpace(listNameInput->value()));
  log::Info("listName.Length " + std::to_string(Utf8Length(listName)));
  if (listName.empty()) {
    log::Warning("List name is invalid");
    ShowSaveMessage("list_validate_failed");
    return;
  }
  const CleanedWords cleaned = CleanWordListReport(wordListInput->value());
  const std::vector<std::string>& words = cleaned.words;
  // Comes before the count check, so a list refused for having too few words still shows which
  // ones were left out.
  ShowLeftOut(cleaned);
  // The limit itself is still too few; at least one word more is needed.
  if (words.size() <= kMinWordCountExclusive) {
    log::Warning("WordList is invalid");
    ShowSaveMessage("list_validate_failed");
    return;
  }
  if (!customListsDatastore) return;
  const std::string newDifficulty = std::to_string(static_cast<int>(difficulty));

  if (wordListData_) {
    if (wordListData_->difficulty != newDifficulty)
      log::Warning("Difficulty changed! " + wordListData_->difficulty + " != " + newDifficulty);
    const std::string newKey = WordListData::ListKey(listName, newDifficulty);
    // An unchanged key is in use by this very list, so only a key that differs can clash with
    // another one.
    if (wordListData_->ListKey() != newKey && customListsDatastore->IsListKeyInUse(newKey)) {
      log::Info("List name is already used");
      ShowSaveMessage("list_save_failed");
      return;
    }
    // The store holds this very record: a save that fails puts it back as it was.
    const WordListData before = *wordListData_;
    // Read before the record changes, since a new name or difficulty also changes the key the list
    // is enabled under.
    const bool useInGamesOn = useInGames.IsOn();
    wordListData_->listname = listName;
    wordListData_->difficulty = newDifficulty;
    wordListData_->wordlist = JoinWords(words);
    if (customListsDatastore->ReplaceCustomList(before.ListKey(), wordListData_)) {
      // Renaming an enabled list leaves its old key switched on in the settings. That key is
      // toggled off through the copy, which still has the old name and difficulty, and Adopt then
      // carries the state to the new key.
      if (before.ListKey() != newKey && settings->IsCustomListEnabled(before))
        settings->ToggleCustomList(before);
      // A moved key keeps the switch's state; an unchanged one keeps what the switch shows.
      useInGames.Adopt(*wordListData_, useInGamesOn);
      ShowSaveMessage("list_save_success");
      RefreshWordCount();
    } else {
      *wordListData_ = before;
      log::Info("SaveCustomList(overwrite=true) returned false");
      ShowSaveMessage("list_save_failed");
    }
    return;
  }

  auto record = std::make_shared<WordListData>();
  record->listname = listName;
  record->difficulty = newDifficulty;
  record->wordlist = JoinWords(words);
  // Each failure below must reset this to null. Otherwise the next save would take the branch
  // above and try to replace a list that was never stored.
  wordListData_ = record;
  if (customListsDatastore->IsListKeyInUse(*record)) {
    wordListData_ = nullptr;
    log::Info("List name is already used");
    ShowSaveMessage("list_save_failed");
    return;
  }
  if (customListsDatastore->SaveCustomList(record, false)) {
    useInGames.Adopt(*record, useInGames.IsOn());
    RefreshTitle();
    ShowSaveMessage("list_save_success");
    RefreshWordCount();
    wordCountText->SetActive(true);
  } else {
    wordListData_ = nullptr;
    log::Info("SaveCustomList() returned false");
    ShowSaveMessage("list_save_failed");
  }
}

// Compares what a save would store with the record, so that input the save cleaned (blanks
// around words, repeats, empty lines) does not count as a change once it is saved.
bool EditCustomListSettingsState::HasUnsavedChanges() const {
  const std::string name = listNameInput->value();
  const std::string words = wordListInput->value();
  // For a new list any text counts, even blanks alone.
  if (!wordListData_) return !name.empty() || !words.empty();
  if (wordListData_->listname != CapListName(TrimWhiteSpace(name))) return true;
  // Compares the joined text, so a different word order is a change, while an empty line or a
  // repeated word added to a saved list is not.
  return wordListData_->wordlist != JoinWords(CleanWordListReport(words).words);
}

void EditCustomListSettingsState::OnBackButtonClicked() {
  // With changes pending, the screen is left only through the message's OK handler.
  if (!HasUnsavedChanges()) {
    GoTo("CustomListsSettingsState");
    return;
  }
  if (messagePanel)
    messagePanel->Show(
        "list_unsaved_changes", [this] { OnUnsavedChangesOkButtonClicked(); },
        [this] { OnUnsavedChangesCancelButtonClicked(); }, true, true);
}

void EditCustomListSettingsState::OnUnsavedChangesOkButtonClicked() {
  if (messagePanel) messagePanel->Hide();
  // Only the inputs are emptied. The record was not touched by typing, so the store keeps the last
  // saved version.
  listNameInput->SetValue("");
  wordListInput->SetValue("");
  GoTo("CustomListsSettingsState");
}

void EditCustomListSettingsState::OnUnsavedChangesCancelButtonClicked() {
  if (messagePanel) messagePanel->Hide();
}

}  // namespace hg
