// The chances, in percent and in steps of ten, that the narrator adds a random word note, a
// congratulation or a consolation.
#pragma once

#include "presentation/TextBinding.h"
#include "settings/SettingsState.h"

namespace hg {

// Moves three percentages of the live settings record in steps of ten and shows each in its own
// caption. The button handlers only ask Settings for a new value; the matching Changed handler
// refreshes the caption, so no button handler touches a text itself.
class RandomSayingsSettingsState : public SettingsState {
 public:
  TextBinding randomWordNotesStringEvent, randomCongratsStringEvent, randomFailStringEvent;

  static RandomSayingsSettingsState* Create(Engine& engine, Element* ui, Settings& settings);

  void OnFirstFrame() override;
  void OnRandomWordNotesChanged() { randomWordNotesStringEvent.Refresh(); }
  void OnRandomCongratsChanged() { randomCongratsStringEvent.Refresh(); }
  void OnRandomFailChanged() { randomFailStringEvent.Refresh(); }
  // No bound is checked here: at 100 this asks for 110, and the subtract handlers at 0 ask for
  // -10, so the range is left to the Settings setters.
  void OnRandomWordNodesAddButtonClicked() {
    settings->SetRandomWordNotes(settings->randomWordNotes + 10);
  }
  void OnRandomWordNotesSubtractButtonClicked() {
    settings->SetRandomWordNotes(settings->randomWordNotes - 10);
  }
  void OnRandomCongratsAddButtonClicked() {
    settings->SetRandomCongrats(settings->randomCongrats + 10);
  }
  void OnRandomCongratsSubtractButtonclicked() {
    settings->SetRandomCongrats(settings->randomCongrats - 10);
  }
  void OnRandomFailAddButtonClicked() { settings->SetRandomFail(settings->randomFail + 10); }
  void OnRandomFailSubtractButtonClicked() { settings->SetRandomFail(settings->randomFail - 10); }
  void OnBackButtonClicked() override { GoTo("OtherSettingsState"); }
};

}  // namespace hg
