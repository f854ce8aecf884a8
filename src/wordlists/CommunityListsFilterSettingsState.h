// Steps through the catalogue's three filters (language, category, difficulty); apply returns
// to the catalogue, which then applies them. The screen lies over the catalogue and has no back
// or main button; the platform back key closes it as apply does (changing to another screen from
// here would leave the catalogue under it on the stack, entered again by every later move).
#pragma once

#include "settings/SettingsState.h"

namespace hg {

class CommunityListsSettingsState;

class CommunityListsFilterSettingsState : public SettingsState {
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
  void OnBackButtonClicked() override { OnApplyButtonClicked(); }

 private:
  void RefreshLanguage();
  void RefreshCategory();
  void RefreshDifficulty();
  void RefreshSummary();
};

}  // namespace hg
