// One community list's details, a preview of its words, and saving it as a custom list. The view
// lies over the catalogue and has no back or main button; the platform back key closes it as the
// close button does.
#pragma once

#include <memory>

#include "net/WordListsAPI.h"
#include "presentation/MessagePanel.h"
#include "settings/SettingsState.h"
#include "wordlists/UseInGamesSwitch.h"
#include "wordlists/WordListWidgets.h"

namespace hg {

class CommunityListViewSettingsState : public SettingsState {
 public:
  Element* listNameText = nullptr;
  Element* authorText = nullptr;
  Element* languageText = nullptr;
  Element* categoryText = nullptr;
  Element* difficultyText = nullptr;
  Element* wordCountText = nullptr;
  Element* previewText = nullptr;
  Element* previewButton = nullptr;
  Element* saveButton = nullptr;
  Element* closeButton = nullptr;
  Element* useInGamesButton = nullptr;
  UseInGamesSwitch useInGames;  // on for a list not saved yet: saving it puts it in play
  MessagePanel* messagePanel = nullptr;
  std::shared_ptr<WordListData> wordListData;  // set by the catalogue screen
  const WordListMeta* meta = nullptr;          // the catalogue's metadata, for display names
  CustomListsDatastore* customListsDatastore = nullptr;

  // Characters of the word text shown by the preview.
  static constexpr size_t kPreviewCharacters = 255;

  int WordListWordCount() const { return wordListData ? wordListData->WordCount() : 0; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnableState() override;
  void OnDisableState() override;
  void UpdateView();
  void OnPreviewWordsButtonClicked();
  void OnSaveToCustomListsButtonClicked();
  void OnCloseButtonClicked();
  void OnBackButtonClicked() override { OnCloseButtonClicked(); }

 private:
  const WordListData* StoredCopy() const;
};

}  // namespace hg
