// The word lists menu: leads to the built-in, custom and community list screens.
#pragma once

#include "settings/SettingsState.h"

namespace hg {

class WordListsSettingsState : public SettingsState {
 public:
  Element* builtinListsButton = nullptr;
  Element* customListsButton = nullptr;
  Element* communityListsButton = nullptr;

  void OnCreate() override;
  void OnBuiltinListsButtonClicked() { GoTo("BuiltinListsSettingsState"); }
  void OnCustomListsButtonClicked() { GoTo("CustomListsSettingsState"); }
  void OnCommunityListsButtonClicked() { GoTo("CommunityListsSettingsState"); }
};

}  // namespace hg
