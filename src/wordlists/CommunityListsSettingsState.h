// The community catalogue: one button per list of the service, filtered on the device by
// language, category and difficulty. Entering from the word lists menu fetches the catalogue
// (and the metadata until it has once arrived); returning from the filter screen or the list view
// only applies the filters.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/WordListsAPI.h"
#include "presentation/MessagePanel.h"
#include "settings/SettingsState.h"
#include "wordlists/WordListButton.h"

namespace hg {

class CommunityListViewSettingsState;

class CommunityListsSettingsState : public SettingsState {
 public:
  Element* wordListButtonTemplate = nullptr;
  Element* content = nullptr;
  Element* loadingPanel = nullptr;
  Element* filterButton = nullptr;
  Element* filterStringEvent = nullptr;  // the filter summary label
  MessagePanel* messagePanel = nullptr;
  CommunityListViewSettingsState* communityListViewSettingsState = nullptr;
  WordListsAPI* communityLists = nullptr;  // the app's community client
  std::optional<WordListMeta> meta;
  std::map<std::string, std::unique_ptr<WordListButton>> communityListButtons;
  bool getWordListOnEnable = true;
  int languageFilter = 0;
  int categoryFilter = 0;
  int difficultyFilter = -1;

  // Shown when a request fails (the error line is logged too).
  static constexpr const char* kRequestFailedKey = "community_request_failed";
  // A catalogue reply is reconciled with the buttons a slice per frame: a phone's page needs
  // seconds to draw ten thousand new buttons made in one frame. A slice ends after this many new
  // buttons or this many buttons handed a new record, whichever comes first.
  static constexpr size_t kNewButtonsPerFrame = 100;
  static constexpr size_t kUpdatedButtonsPerFrame = 1000;

  void OnCreate() override;
  void OnEnableState() override;
  void OnDisableState() override;

  bool IsFiltering() const { return IsFilteringLanguageOrCategory() || IsFilteringDifficulty(); }
  bool IsFilteringLanguage() const { return languageFilter > 0; }
  bool IsFilteringCategory() const { return categoryFilter > 0; }
  bool IsFilteringDifficulty() const { return difficultyFilter >= 0; }
  bool IsFilteringLanguageOrCategory() const { return languageFilter > 0 || categoryFilter > 0; }
  std::string LanguageFilterString() const;
  std::string CategoryFilterString() const;
  std::string DifficultyFilterString() const;
  // The arguments of the filter summary text.
  std::vector<std::string> FilterSummaryArgs() const;
  void RefreshFilterString();

  int LanguageFilter() const { return languageFilter; }
  void SetLanguageFilter(int value);
  int CategoryFilter() const { return categoryFilter; }
  void SetCategoryFilter(int value);
  int DifficultyFilter() const { return difficultyFilter; }
  void SetDifficultyFilter(int value);

  void OnFilterButtonClicked();
  void OnBackButtonClicked() override { GoTo("WordListsSettingsState"); }
  Routine GetWordLists();
  Routine GetCommunityList(std::string dhuid);
  void OnWordListMetaResponse(const WordListMetaResponse& response);
  void OnWordListMetaError(const std::string& error);
  // Starts reconciling the buttons with the reply (ReconcileButtons); the loading panel stays
  // until that has finished.
  void OnWordListSearchResponse(const WordListSearchResponse& response);
  // Whether a reply is still being reconciled with the buttons.
  bool IsReconciling() const { return reconciling_; }
  void OnWordListSearchError(const std::string& error);
  void OnGetCommunityListResponse(const WordListData& wordListData);
  void OnGetCommunityListError(const std::string& error);
  void SpawnWordListButton(const std::shared_ptr<WordListData>& wordListData);
  void OnWordListButtonClicked(WordListButton* wordListButton);
  void ApplyFilters();

 private:
  void ReportRequestError(const std::string& error);
  // Works through the reply in reply order from where it stopped (leaving the screen stops it;
  // entering again without a fetch goes on), then destroys the buttons of vanished lists.
  Routine ReconcileButtons();
  // Reply handlers run on the client's routine: they must not reach a screen that is gone.
  template <class F>
  auto Guarded(F f);

  // The reply being reconciled, the next record to take, and the dhuids not seen in it so far.
  std::vector<WordListData> pendingRecords_;
  size_t nextRecord_ = 0;
  std::set<std::string> unseenDhuids_;
  bool reconciling_ = false;
  RoutineHandle reconcileRoutine_;
};

}  // namespace hg
