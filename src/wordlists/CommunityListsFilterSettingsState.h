// Steps through the catalogue's three filters (language, category, difficulty); apply returns
// to the catalogue, which then applies them.
#pragma once

#include "wordlists/WordListScreenState.h"

namespace hg {

class CommunityListsSettingsState;

class CommunityListsFilterSettingsState : public WordListScreenState {
 public:
  Element* filterStringEvent = nullptr;
  Element* languageFilterButton = nullptr;
  Element* categoryFilterButton = nullptr;
  Element* difficultyFilterButton = nullptr;
  Element* languageFilterText = nullptr;
  Element* categoryFilterText = nullptr;
  Element* difficultyFilterText = nullptr;
  Element* resetButton = nullptr;
  Element* applyButton = nullptr;
  CommunityListsSettingsState* communityListsSettingsState = nullptr;

  void OnCreate() override;
  void OnEnableState() override;
  void OnDisableState() override;
  void OnLanguageFilterButtonClicked();
  void OnCategoryFilterButtonClicked();
  void OnDifficultyFilterButtonClicked();
  void OnResetButtonClicked();
  void OnApplyButtonClicked();

 private:
  void RefreshLanguage();
  void RefreshCategory();
  void RefreshDifficulty();
  void RefreshSummary();
};

}  // namespace hg
