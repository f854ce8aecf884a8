// The list view's details, preview and save.
#include "wordlists/CommunityListViewSettingsState.h"

#include <algorithm>

#include "frame/FiniteStateMachine.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "wordlists/CommunityCategoryName.h"

namespace hg {

void CommunityListViewSettingsState::OnCreate() {
  SettingsState::OnCreate();
  previewButton->onClick.Add([this] { OnPreviewWordsButtonClicked(); });
  saveButton->onClick.Add([this] { OnSaveToCustomListsButtonClicked(); });
  closeButton->onClick.Add([this] { OnCloseButtonClicked(); });
  closeButton->SetActive(false);
  useInGames.Bind(useInGamesButton, settings, messagePanel);
}

void CommunityListViewSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  customListsDatastore = records->customLists.get();
  useInGames.Subscribe(subscriptions);
}

void CommunityListViewSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  backButton->SetActive(false);
  mainButton->SetActive(false);
  closeButton->SetActive(true);
  // Each entry starts with the preview closed, so the words of a list viewed earlier are not left
  // showing.
  previewText->SetActive(false);
  previewButton->SetActive(true);
  UpdateView();
}

void CommunityListViewSettingsState::OnDisableState() {
  SettingsState::OnDisableState();
  backButton->SetActive(true);
  mainButton->SetActive(true);
  closeButton->SetActive(false);
}

// The switch speaks for this list once it is among the custom lists: the same community list
// under the key, not another list that happens to share its name and difficulty.
const WordListData* CommunityListViewSettingsState::StoredCopy() const {
  if (!wordListData || !customListsDatastore) return nullptr;
  const WordListData* stored = customListsDatastore->GetCustomList(wordListData->ListKey());
  return stored && stored->dhuid == wordListData->dhuid ? stored : nullptr;
}

void CommunityListViewSettingsState::UpdateView() {
  if (!wordListData) return;
  const WordListData& d = *wordListData;
  if (!customListsDatastore) customListsDatastore = records->customLists.get();
  if (const WordListData* stored = StoredCopy())
    useInGames.ShowStored(*stored);
  else
    useInGames.ShowUnstored();
  listNameText->SetText(d.listname);
  authorText->BindText("community_list_author", {d.authname});
  // Display names from the service's metadata (a category's in the interface's language) where
  // it has them; the raw values otherwise.
  std::string language = d.Language, category = d.category;
  if (meta) {
    auto it = std::find(meta->locales.begin(), meta->locales.end(), d.Language);
    const size_t k = static_cast<size_t>(it - meta->locales.begin()) + 1;
    if (it != meta->locales.end() && k < meta->languages.size()) language = meta->languages[k];
    int c = 0;
    if (ParseInt(d.category, &c) && c > 0 && static_cast<size_t>(c) < meta->categories.size())
      category = CommunityCategoryName(*categoryText->tree(), *meta, c);
  }
  languageText->BindText("community_list_language", {language});
  categoryText->BindText("community_list_category", {category});
  difficultyText->BindText("community_list_difficulty", {d.difficulty});
  wordCountText->BindText("community_list_word_count", {std::to_string(WordListWordCount())});
}

void CommunityListViewSettingsState::OnPreviewWordsButtonClicked() {
  if (!wordListData) return;
  previewText->SetText(PreviewWords(wordListData->wordlist, kPreviewCharacters));
  previewText->SetActive(true);
  previewButton->SetActive(false);
}

void CommunityListViewSettingsState::OnSaveToCustomListsButtonClicked() {
  if (!wordListData) return;
  if (!customListsDatastore) customListsDatastore = records->customLists.get();
  if (!CustomListsDatastore::IsListNameValid(wordListData->listname) ||
      !CustomListsDatastore::IsWordListValid(wordListData->wordlist)) {
    if (messagePanel) ShowOk(messagePanel, "community_list_validate_failed");
    return;
  }
  // A record of its own: the view may show another list later, the store keeps this one.
  auto record = std::make_shared<WordListData>(*wordListData);
  const bool saved = customListsDatastore && customListsDatastore->SaveCustomList(record, false);
  if (!saved) {
    ShowOk(messagePanel, "community_list_save_failed");
    return;
  }
  useInGames.Adopt(*record, useInGames.IsOn());
  // The message says what the switch now shows: in play, or switched off and where to change it.
  if (messagePanel)
    messagePanel->Show(
        "community_list_save_success", {useInGames.IsOn() ? "true" : "false"},
        [this] { messagePanel->Hide(); }, nullptr, true, false);
}

void CommunityListViewSettingsState::OnCloseButtonClicked() {
  if (fsm) fsm->PopState(false);
}

}  // namespace hg
