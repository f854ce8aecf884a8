// The common base of the word-list screens: the screen's panel (shown with its parent on entry,
// hidden on exit), the back and main buttons bound to the most-derived handlers while the screen
// is current, and the settings taken from the menu root on the first frame.
#pragma once

#include "frame/Event.h"
#include "frame/State.h"
#include "model/Settings.h"
#include "platform/Ui.h"

namespace hg {

class CustomListsDatastore;

class WordListScreenState : public State {
 public:
  Element* panel = nullptr;
  Element* backButton = nullptr;
  Element* mainButton = nullptr;

  void OnEnableState() override;
  void OnDisableState() override;
  void OnFirstFrame() override;
  virtual void OnBackButtonClicked();
  virtual void OnMainButtonClicked();

 protected:
  Settings* settings = nullptr;
  // The menu root's settings (the live record when there is no root).
  static Settings* RootSettings();
  // The menu root's custom list store, or null before the splash has loaded it.
  static CustomListsDatastore* RootStore();
  void ChangeState(const std::string& name);

 private:
  Event<>::Id backId_ = 0, mainId_ = 0;
};

}  // namespace hg
