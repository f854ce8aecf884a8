// The Deluxe edition's options: how many letters the Fortune Teller sees, whether a lost game adds
// one for the next, the losses in a row and resetting them.
#pragma once

#include "presentation/TextBinding.h"
#include "presentation/ToggleButton.h"
#include "settings/SettingsState.h"

namespace hg {

class DeluxeOptionsSettingsState : public SettingsState {
 public:
  TextBinding fortuneTellerLettersStringEvent;
  ToggleButton lettersAutoIncreaseEnabledButton;
  TextBinding lettersAutoIncreaseEnabledStringEvent;
  TextBinding lossesInARowStringEvent;
  TextBinding lettersNextGameStringEvent;
  ToggleButton resetLossesButton;

  static DeluxeOptionsSettingsState* Create(Engine& engine, Element* ui, Settings& settings);

  void OnFirstFrame() override;
  void OnFortuneTellerLettersChanged() { fortuneTellerLettersStringEvent.Refresh(); }
  void OnLettersAutoIncreaseEnabledChanged();
  void OnLossesInARowChanged() { lossesInARowStringEvent.Refresh(); }
  void OnLettersNextGameChanged() { lettersNextGameStringEvent.Refresh(); }
  void OnFortuneTellerLettersAddButtonClicked() {
    settings->SetFortuneTellerLetters(settings->fortuneTellerLetters + 1);
  }
  void OnFortuneTellerLettersSubtractButtonClicked() {
    settings->SetFortuneTellerLetters(settings->fortuneTellerLetters - 1);
  }
  void OnLettersAutoIncreaseEnabledButtonClicked() {
    settings->SetLettersAutoIncreaseEnabled(!settings->lettersAutoIncreaseEnabled);
  }
  // Resets whether or not the automatic increase is on.
  void OnResetLossesButtonClicked() { settings->SetLossesInARow(0); }
  void OnBackButtonClicked() override { GoTo("OtherSettingsState"); }
};

}  // namespace hg
