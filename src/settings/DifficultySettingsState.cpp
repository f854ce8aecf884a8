// The difficulty screen.
#include "settings/DifficultySettingsState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Shows the stored difficulty as checkmarks and turns clicks into setter calls. A click does not
// move the checkmark: it stores the new difficulty, and the change event subscribed to in
// OnFirstFrame leads to OnDifficultyChanged, which redraws all four buttons. The word-list button
// only switches screens.
DifficultySettingsState* DifficultySettingsState::Create(Engine& engine, Element* ui,
                                                         Settings& settings) {
  auto* s = CreateComponentObject<DifficultySettingsState>(engine, "DifficultySettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "difficultySettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->easyButton = MenuCheckmark(Child(panel, "easyButton"));
  s->mediumButton = MenuCheckmark(Child(panel, "mediumButton"));
  s->hardButton = MenuCheckmark(Child(panel, "hardButton"));
  s->ridiculousButton = MenuCheckmark(Child(panel, "ridiculousButton"));
  BindClick(panel, "easyButton", [s] { s->OnEasyButtonClicked(); });
  BindClick(panel, "mediumButton", [s] { s->OnMediumButtonClicked(); });
  BindClick(panel, "hardButton", [s] { s->OnHardButtonClicked(); });
  BindClick(panel, "ridiculousButton", [s] { s->OnRidiculousButtonClicked(); });
  BindClick(panel, "wordListsButton", [s] { s->OnWordListsButtonClicked(); });
  return s;
}

void DifficultySettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onDifficultyChanged, [this] { OnDifficultyChanged(); });
  // Sets the checkmarks for the difficulty already stored, without waiting for a change.
  OnDifficultyChanged();
}

void DifficultySettingsState::OnDifficultyChanged() {
  // The stored value goes through UsableDifficulty once, and all four buttons compare with that
  // same result, so two can never be checked together. For Hard the calls get false, false, true,
  // false.
  const Difficulty d = UsableDifficulty(settings->difficulty);
  easyButton.SetCheckmarkState(d == Difficulty::Easy);
  mediumButton.SetCheckmarkState(d == Difficulty::Medium);
  hardButton.SetCheckmarkState(d == Difficulty::Hard);
  ridiculousButton.SetCheckmarkState(d == Difficulty::Ridiculous);
}

}  // namespace hg
