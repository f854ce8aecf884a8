// Fetching the community catalogue, reconciling its buttons, the filters, and opening a list.
#include "wordlists/CommunityListsSettingsState.h"

#include <algorithm>

#include "frame/FiniteStateMachine.h"
#include "net/DeploymentConfig.h"
#include "platform/Log.h"
#include "wordlists/CommunityCategoryName.h"
#include "wordlists/CommunityListViewSettingsState.h"
#include "wordlists/WordListWidgets.h"

namespace hg {

// Wraps a member function as a callback that may arrive after this screen is destroyed. The lambda
// holds its own copy of the alive token and tests it before touching `this`, so a late reply is
// dropped. The generic parameter serves both responses and error strings.
template <class F>
auto CommunityListsSettingsState::Guarded(F f) {
  return [this, alive = object()->aliveToken(), f](const auto& value) {
    if (*alive) (this->*f)(value);
  };
}

void CommunityListsSettingsState::OnCreate() {
  SettingsState::OnCreate();
  filterButton->onClick.Add([this] { OnFilterButtonClicked(); });
  loadingPanel->SetActive(false);
}

// There are two ways in: a plain entry fetches the catalogue, while a return from a screen pushed
// by this one keeps the buttons and only applies the filters.
void CommunityListsSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  RefreshFilterString();
  if (getWordListOnEnable) {
    StartRoutine(GetWordLists());
  } else {
    // The flag skips one fetch only, so it is set again at once. A reconcile that was cut short
    // continues from nextRecord_.
    getWordListOnEnable = true;
    ApplyFilters();
    if (reconciling_) reconcileRoutine_ = StartRoutine(ReconcileButtons());
  }
}

void CommunityListsSettingsState::OnDisableState() {
  SettingsState::OnDisableState();
  // Leaving stops a running request's routine; its panel must not be found shown on return.
  loadingPanel->SetActive(false);
}

std::string CommunityListsSettingsState::LanguageFilterString() const {
  if (!meta || languageFilter < 0 || languageFilter >= static_cast<int>(meta->languages.size()))
    return "";
  return meta->languages[languageFilter];
}

std::string CommunityListsSettingsState::CategoryFilterString() const {
  if (!meta || categoryFilter < 0 || categoryFilter >= static_cast<int>(meta->categories.size()))
    return "";
  return CommunityCategoryName(*filterStringEvent->tree(), *meta, categoryFilter);
}

// A value outside the range, such as -1 for no filter, is returned as its number; the flag before
// it in the summary tells the message whether the filter is on.
std::string CommunityListsSettingsState::DifficultyFilterString() const {
  if (difficultyFilter < 0 || difficultyFilter >= kDifficultyCount)
    return std::to_string(difficultyFilter);
  return DifficultyName(static_cast<Difficulty>(difficultyFilter));
}

static const char* Bool(bool b) {
  return b ? "true" : "false";
}

// The message reads these by position: whether anything is filtered, then a flag and a value for
// each filter. Reordering them would require changing the string tables too.
std::vector<std::string> CommunityListsSettingsState::FilterSummaryArgs() const {
  return {Bool(IsFiltering()),         Bool(IsFilteringLanguage()), LanguageFilterString(),
          Bool(IsFilteringCategory()), CategoryFilterString(),      Bool(IsFilteringDifficulty()),
          DifficultyFilterString()};
}

void CommunityListsSettingsState::RefreshFilterString() {
  filterStringEvent->BindText("community_filter_summary", FilterSummaryArgs());
}

// A value past the end wraps to 0, which means no filter: with 4 languages, stepping from 3 to 4
// gives 0. Before the metadata has arrived the count is 0, so stepping up also gives 0.
void CommunityListsSettingsState::SetLanguageFilter(int value) {
  const int count = meta ? static_cast<int>(meta->languages.size()) : 0;
  languageFilter = value < count ? value : 0;
  RefreshFilterString();
}

void CommunityListsSettingsState::SetCategoryFilter(int value) {
  const int count = meta ? static_cast<int>(meta->categories.size()) : 0;
  categoryFilter = value < count ? value : 0;
  RefreshFilterString();
}

// Here "no filter" is -1, not 0, because 0 is a real difficulty.
void CommunityListsSettingsState::SetDifficultyFilter(int value) {
  difficultyFilter = value < kDifficultyCount ? value : -1;
  RefreshFilterString();
}

void CommunityListsSettingsState::OnFilterButtonClicked() {
  // Cleared before the push, so that coming back applies the chosen filters to the present buttons
  // instead of fetching again.
  getWordListOnEnable = false;
  if (fsm) fsm->PushState("CommunityListsFilterSettingsState");
}

// Runs in sequence under the loading panel: metadata, search, then the wait for the buttons. Each
// request's callback stores its result in members, which the later steps read.
Routine CommunityListsSettingsState::GetWordLists() {
  loadingPanel->SetActive(true);
  WordListsAPI* api = communityLists;
  if (!api) {
    ReportRequestError("No community word-list client");
    loadingPanel->SetActive(false);
    co_return;
  }
  // Metadata is fetched until it succeeds once and is then kept. A failure does not stop the
  // search, and the next fetch asks for it again.
  if (!meta) {
    RoutineHandle h =
        api->GetWordListMeta(Guarded(&CommunityListsSettingsState::OnWordListMetaResponse),
                             Guarded(&CommunityListsSettingsState::OnWordListMetaError));
    co_await WaitFor{h};
  }
  RoutineHandle h =
      api->SearchWordLists(Guarded(&CommunityListsSettingsState::OnWordListSearchResponse),
                           Guarded(&CommunityListsSettingsState::OnWordListSearchError));
  co_await WaitFor{h};
  // A reply replaces what is left of an earlier one; without one (the fetch failed) a reply that
  // arrived while the screen was left, when no routine could start, is worked through now.
  if (reconciling_ && reconcileRoutine_.Finished())
    reconcileRoutine_ = StartRoutine(ReconcileButtons());
  // Only a running reconcile is waited for, so no state of the flag can hold the panel up.
  co_await WaitWhile{[this] { return reconciling_ && !reconcileRoutine_.Finished(); }};
  loadingPanel->SetActive(false);
}

// A message already on screen is left alone, so metadata and search failing one after the other
// show one message, while both reach the log.
void CommunityListsSettingsState::ReportRequestError(const std::string& error) {
  log::Error("TODO: implement error handler: " + error);
  if (messagePanel && !messagePanel->IsShown()) ShowOk(messagePanel, kRequestFailedKey);
}

void CommunityListsSettingsState::OnWordListMetaResponse(const WordListMetaResponse& response) {
  log::Info(Shorten(response.Serialize()));
  meta = response.meta;
}

void CommunityListsSettingsState::OnWordListMetaError(const std::string& error) {
  ReportRequestError(error);
}

void CommunityListsSettingsState::OnWordListSearchResponse(const WordListSearchResponse& response) {
  // A new reply replaces one still being worked through: buttons made so far are reconciled
  // with it like any others.
  StopRoutine(reconcileRoutine_);
  // Copied because the work is spread over several frames, while the response is only lent to this
  // callback.
  pendingRecords_ = response.data;
  nextRecord_ = 0;
  unseenDhuids_.clear();
  // Every present button starts as unseen, and the reconcile strikes off those the reply contains.
  // With buttons a and b and a reply of b and c, b is updated, c is made and a is removed.
  for (const auto& [dhuid, button] : communityListButtons) unseenDhuids_.insert(dhuid);
  // Left alone while the screen is not shown (no routine starts then): OnEnableState goes on.
  reconciling_ = true;
  reconcileRoutine_ = StartRoutine(ReconcileButtons());
}

// Progress is kept in members, not in locals, so a routine stopped when the screen is left can be
// replaced by a new one that carries on at the next record.
Routine CommunityListsSettingsState::ReconcileButtons() {
  // Reading the reply was this frame's work.
  co_await NextFrame{};
  size_t made = 0;
  size_t updated = 0;
  while (nextRecord_ < pendingRecords_.size()) {
    // Creating and updating have separate budgets, and using up either one ends the frame's work.
    if (made >= kNewButtonsPerFrame || updated >= kUpdatedButtonsPerFrame) {
      made = updated = 0;
      co_await NextFrame{};
      continue;
    }
    // The record is moved out and the index advanced in one step. Nothing suspends between here
    // and the button receiving it, so a stop cannot lose a record.
    auto record = std::make_shared<WordListData>(std::move(pendingRecords_[nextRecord_++]));
    record->ConvertDifficulty();
    auto it = communityListButtons.find(record->dhuid);
    if (it != communityListButtons.end()) {
      it->second->SetWordListData(record);
      ++updated;
    } else {
      SpawnWordListButton(record);
      ++made;
    }
    // Done for new records too, where it has no effect. A dhuid repeated in the reply finds the
    // button made for its first record and updates it.
    unseenDhuids_.erase(record->dhuid);
  }
  log::Info("dhuids to destroy: " + std::to_string(unseenDhuids_.size()));
  // Removal waits until the whole reply is read, since an id unseen so far may still turn up.
  // Erasing the entry destroys the button it owns.
  for (const std::string& dhuid : unseenDhuids_) communityListButtons.erase(dhuid);
  unseenDhuids_.clear();
  pendingRecords_.clear();
  nextRecord_ = 0;
  // There is no wait after the loop, so this clean-up runs in one go and a flag still set means
  // records remain to be worked through.
  reconciling_ = false;
  log::Info("communityListButtons.Count = " + std::to_string(communityListButtons.size()));
}

void CommunityListsSettingsState::OnWordListSearchError(const std::string& error) {
  ReportRequestError(error);
}

void CommunityListsSettingsState::SpawnWordListButton(
    const std::shared_ptr<WordListData>& wordListData) {
  auto button = std::make_unique<WordListButton>(
      content->tree()->Instantiate(*wordListButtonTemplate, content));
  button->SetWordListData(wordListData);
  // The handler gets the button and reads its record at the click, so a button updated by a later
  // reply opens its current list.
  button->onClick.Add([this](WordListButton* b) { OnWordListButtonClicked(b); });
  communityListButtons[wordListData->dhuid] = std::move(button);
}

void CommunityListsSettingsState::OnWordListButtonClicked(WordListButton* wordListButton) {
  if (const auto& record = wordListButton->GetWordListData())
    StartRoutine(GetCommunityList(record->dhuid));
}

// The id is taken by value so that the coroutine has its own copy across the wait; the button and
// record it came from may be replaced meanwhile.
Routine CommunityListsSettingsState::GetCommunityList(std::string dhuid) {
  loadingPanel->SetActive(true);
  if (WordListsAPI* api = communityLists) {
    RoutineHandle h =
        api->GetWordList(dhuid, Guarded(&CommunityListsSettingsState::OnGetCommunityListResponse),
                         Guarded(&CommunityListsSettingsState::OnGetCommunityListError));
    co_await WaitFor{h};
  } else {
    ReportRequestError("No community word-list client");
  }
  loadingPanel->SetActive(false);
  // As with the filter screen, closing the view returns to the catalogue without another fetch.
  getWordListOnEnable = false;
  if (fsm && communityListViewSettingsState) fsm->PushState(communityListViewSettingsState);
}

// Fills the view before GetCommunityList pushes it, so the details are there when it is enabled.
// The view gets a pointer to this screen's own metadata, not a copy.
void CommunityListsSettingsState::OnGetCommunityListResponse(const WordListData& wordListData) {
  auto record = std::make_shared<WordListData>(wordListData);
  record->ConvertDifficulty();
  if (communityListViewSettingsState) {
    communityListViewSettingsState->wordListData = record;
    communityListViewSettingsState->meta = meta ? &*meta : nullptr;
  }
}

void CommunityListsSettingsState::OnGetCommunityListError(const std::string& error) {
  ReportRequestError(error);
}

// Buttons are hidden, not removed, so loosening a filter brings them back without a request. A
// list must pass every filter that is on.
void CommunityListsSettingsState::ApplyFilters() {
  for (auto& [dhuid, button] : communityListButtons) {
    const WordListData* record = button->GetWordListData().get();
    if (!record) continue;
    bool show = true;
    // The languages have an extra entry at 0 for no filter, so a locale at position 2 matches
    // filter 3. An unknown locale, or no metadata, leaves -1, whose sum of 0 matches no active
    // filter, and the list is hidden.
    if (languageFilter != 0) {
      int position = -1;
      if (meta) {
        auto it = std::find(meta->locales.begin(), meta->locales.end(), record->Language);
        if (it != meta->locales.end()) position = static_cast<int>(it - meta->locales.begin());
      }
      show = show && position + 1 == languageFilter;
    }
    // Category and difficulty are compared as numbers: "4" passes category filter 4, and text that
    // does not parse is hidden while that filter is on.
    int value = 0;
    if (categoryFilter != 0)
      show = show && ParseInt(record->category, &value) && value == categoryFilter;
    if (difficultyFilter != -1)
      show = show && ParseInt(record->difficulty, &value) && value == difficultyFilter;
    button->element->SetActive(show);
  }
}

}  // namespace hg
