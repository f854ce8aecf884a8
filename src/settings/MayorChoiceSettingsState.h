// How the Mayor's candidate words are offered: how many (0 = by difficulty), which words by the
// proper-noun rule, and whether they are coloured by difficulty.
#pragma once

#include "presentation/TextBinding.h"
#include "presentation/ToggleButton.h"
#include "settings/SettingsState.h"

namespace hg {

// Declares the screen's controls and keeps its short click handlers inline. Each handler works out
// the new value from the stored setting, not from what a button shows, and hands it to a setter.
// The change handlers are the way back, from the settings to the screen.
class MayorChoiceSettingsState : public SettingsState {
 public:
  TextBinding numberOfWordsStringEvent;
  ToggleButton showAllWordsButton, noProperNounsButton, onlyProperNounsButton,
      colorCodeWordsEnabledButton;

  static MayorChoiceSettingsState* Create(Engine& engine, Element* ui, Settings& settings);

  void OnFirstFrame() override;
  void OnNumberOfWordsChanged() { numberOfWordsStringEvent.Refresh(); }
  void OnWordChoiceChanged();
  void OnColorCodeWordsEnabledChanged();
  // Passes the next number without checking a limit here: from 4 it asks for 5.
  void OnNumberOfWordsAddButtonClicked() {
    settings->SetNumberOfWords(settings->numberOfWords + 1);
  }
  // Checks no lower bound here either, so at 0 the setter is asked for -1.
  void OnNumberOfWordsSubtractButtonClicked() {
    settings->SetNumberOfWords(settings->numberOfWords - 1);
  }
  void OnShowAllWordsButtonClicked() { settings->SetWordChoice(Pick(WordChoice::AllWords)); }
  void OnNoProperNounsButtonClicked() { settings->SetWordChoice(Pick(WordChoice::NoProperNouns)); }
  void OnOnlyProperNounsButtonClicked() {
    settings->SetWordChoice(Pick(WordChoice::OnlyProperNouns));
  }
  void OnColorCodeWordsButtonClicked() {
    settings->SetColorCodeWordsEnabled(!settings->colorCodeWordsEnabled);
  }
  void OnBackButtonClicked() override { GoTo("OtherSettingsState"); }

 private:
  // Turns the choice into the integer form in which the click handlers hand it to SetWordChoice.
  static int Pick(WordChoice c) { return static_cast<int>(c); }
};

}  // namespace hg
