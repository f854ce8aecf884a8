// How the Mayor's candidate words are offered: how many (0 = by difficulty), which words by the
// proper-noun rule (one choice of three, each row checked when it is the stored value), and
// whether they are coloured by difficulty.
#pragma once

#include "presentation/CheckmarkButton.h"
#include "presentation/TextBinding.h"
#include "presentation/ToggleButton.h"
#include "settings/SettingsState.h"

namespace hg {

class MayorChoiceSettingsState : public SettingsState {
 public:
  TextBinding numberOfWordsStringEvent;
  CheckmarkButton showAllWordsButton, noProperNounsButton, onlyProperNounsButton;
  ToggleButton colorCodeWordsEnabledButton;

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
