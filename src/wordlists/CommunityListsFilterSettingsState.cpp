// The filter screen's steps, reset and apply.
#include "wordlists/CommunityListsFilterSettingsState.h"

#include "frame/FiniteStateMachine.h"
#include "wordlists/CommunityListsSettingsState.h"

namespace hg {

// Steps the three catalogue filters and shows their state, without keeping a copy: the values live
// in the catalogue screen and are read back from it for each label. A click passes the current
// value plus one to the catalogue's setter, which wraps it, and then refreshes that filter's label
// and the summary. The setter has to run first, as the labels show whatever the catalogue holds at
// that moment. Flags go to the string table as the words "true" and "false".
static const char* Bool(bool b) {
  return b ? "true" : "false";
}

void CommunityListsFilterSettingsState::OnCreate() {
  SettingsState::OnCreate();
  languageFilterButton->onClick.Add([this] { OnLanguageFilterButtonClicked(); });
  categoryFilterButton->onClick.Add([this] { OnCategoryFilterButtonClicked(); });
  difficultyFilterButton->onClick.Add([this] { OnDifficultyFilterButtonClicked(); });
  resetButton->onClick.Add([this] { OnResetButtonClicked(); });
  applyButton->onClick.Add([this] { OnApplyButtonClicked(); });
}

void CommunityListsFilterSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  backButton->SetActive(false);
  mainButton->SetActive(false);
  RefreshLanguage();
  RefreshCategory();
  RefreshDifficulty();
  RefreshSummary();
}

void CommunityListsFilterSettingsState::OnDisableState() {
  SettingsState::OnDisableState();
  backButton->SetActive(true);
  mainButton->SetActive(true);
}

// Argument {0} tells whether the filter is on and {1} is its display name: filter 2 gives "true"
// and languages[2]. Before the metadata has arrived the name is empty.
void CommunityListsFilterSettingsState::RefreshLanguage() {
  if (!communityListsSettingsState) return;
  const auto& c = *communityListsSettingsState;
  languageFilterText->BindText("community_filter_language",
                               {Bool(c.IsFilteringLanguage()), c.LanguageFilterString()});
}

void CommunityListsFilterSettingsState::RefreshCategory() {
  if (!communityListsSettingsState) return;
  const auto& c = *communityListsSettingsState;
  categoryFilterText->BindText("community_filter_category",
                               {Bool(c.IsFilteringCategory()), c.CategoryFilterString()});
}

void CommunityListsFilterSettingsState::RefreshDifficulty() {
  if (!communityListsSettingsState) return;
  const auto& c = *communityListsSettingsState;
  difficultyFilterText->BindText("community_filter_difficulty",
                                 {Bool(c.IsFilteringDifficulty()), c.DifficultyFilterString()});
}

void CommunityListsFilterSettingsState::RefreshSummary() {
  if (communityListsSettingsState)
    filterStringEvent->BindText("community_filter_summary",
                                communityListsSettingsState->FilterSummaryArgs());
}

// With four languages, the values run 0 to 3 and a click at 3 asks for 4, which the setter turns
// into 0, the filter's off value. Without metadata each click ends at 0.
void CommunityListsFilterSettingsState::OnLanguageFilterButtonClicked() {
  if (!communityListsSettingsState) return;
  communityListsSettingsState->SetLanguageFilter(communityListsSettingsState->LanguageFilter() + 1);
  RefreshLanguage();
  RefreshSummary();
}

void CommunityListsFilterSettingsState::OnCategoryFilterButtonClicked() {
  if (!communityListsSettingsState) return;
  communityListsSettingsState->SetCategoryFilter(communityListsSettingsState->CategoryFilter() + 1);
  RefreshCategory();
  RefreshSummary();
}

void CommunityListsFilterSettingsState::OnDifficultyFilterButtonClicked() {
  if (!communityListsSettingsState) return;
  communityListsSettingsState->SetDifficultyFilter(communityListsSettingsState->DifficultyFilter() +
                                                   1);
  RefreshDifficulty();
  RefreshSummary();
}

void CommunityListsFilterSettingsState::OnResetButtonClicked() {
  if (!communityListsSettingsState) return;
  communityListsSettingsState->SetLanguageFilter(0);
  communityListsSettingsState->SetCategoryFilter(0);
  // Difficulty is off at -1, not 0, because 0 is a real difficulty; the first click after a reset
  // therefore selects 0.
  communityListsSettingsState->SetDifficultyFilter(-1);
  RefreshLanguage();
  RefreshCategory();
  RefreshDifficulty();
  RefreshSummary();
}

// Nothing is handed over here, since the setters have already stored the values. The pop re-enters
// the catalogue, whose OnEnableState runs ApplyFilters.
void CommunityListsFilterSettingsState::OnApplyButtonClicked() {
  if (fsm) fsm->PopState(false);
}

}  // namespace hg
