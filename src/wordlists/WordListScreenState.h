// The common base of the word-list screens: the settings screen base (panel, back and main
// buttons, back key, settings on the first frame) plus what the list screens reach through the
// menu root: its settings before the first frame, and its custom list store.
#pragma once

#include <string>

#include "settings/SettingsState.h"

namespace hg {

class CustomListsDatastore;

class WordListScreenState : public SettingsState {
 protected:
  // The menu root's settings (the live record when there is no root).
  static Settings* RootSettings();
  // The menu root's custom list store, or null before the splash has loaded it.
  static CustomListsDatastore* RootStore();
  void ChangeState(const std::string& name) { GoTo(name); }
};

}  // namespace hg
