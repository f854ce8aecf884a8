// The common base of the settings screens: shows and hides the screen's panel (and the frame it
// sits in), binds the back and main buttons while the screen is shown and reads the platform back
// key.
//
// Derived screens set `panel`, `backButton`, `mainButton` and `settings` (the factory does), extend
// OnFirstFrame with their subscriptions (through `subscriptions`, so they end with the screen) and
// override OnBackButtonClicked when they sit deeper than the settings hub.
#pragma once

#include <string>

#include "frame/FiniteStateMachine.h"
#include "frame/State.h"
#include "model/AppRecords.h"
#include "model/Settings.h"
#include "platform/Event.h"
#include "platform/Keys.h"
#include "platform/Ui.h"
#include "presentation/Subscriptions.h"

namespace hg {

class SettingsState : public State {
 public:
  Element* panel = nullptr;
  Element* backButton = nullptr;
  Element* mainButton = nullptr;
  Settings* settings = nullptr;  // the app's live record
  // The app's records, for the screens that read the list store or the content (the word lists).
  AppRecords* records = nullptr;
  Keys* keys = nullptr;  // its back key walks back; none: only the buttons do

  void OnEnableState() override;
  void OnDisableState() override;
  void OnUpdate() override;
  // Back goes to the settings hub; main straight to the main screen.
  virtual void OnBackButtonClicked();
  virtual void OnMainButtonClicked();

 protected:
  // Pop this screen (it is not destroyed) and push the named one.
  void GoTo(const std::string& stateName);

  // The panel's parent, found on the first show and kept.
  Element* parentRectTransform = nullptr;
  Subscriptions subscriptions;

 private:
  void UnbindButtons();
  Event<>::Id backListener_ = 0;
  Event<>::Id mainListener_ = 0;
};

}  // namespace hg
