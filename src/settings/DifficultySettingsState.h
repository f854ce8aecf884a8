// The word difficulty: four checkmark choices, exactly one checked, and a way to the word lists.
#pragma once

#include "presentation/CheckmarkButton.h"
#include "settings/SettingsState.h"

namespace hg {

class DifficultySettingsState : public SettingsState {
 public:
  CheckmarkButton easyButton, mediumButton, hardButton, ridiculousButton;

  static DifficultySettingsState* Create(Engine& engine, Element* ui, Settings& settings);

  void OnFirstFrame() override;
  void OnDifficultyChanged();
  void OnEasyButtonClicked() { settings->SetDifficulty(Difficulty::Easy); }
  void OnMediumButtonClicked() { settings->SetDifficulty(Difficulty::Medium); }
  void OnHardButtonClicked() { settings->SetDifficulty(Difficulty::Hard); }
  void OnRidiculousButtonClicked() { settings->SetDifficulty(Difficulty::Ridiculous); }
  void OnWordListsButtonClicked() { GoTo("WordListsSettingsState"); }
  void OnBackButtonClicked() override { GoTo("OtherSettingsState"); }
};

}  // namespace hg
