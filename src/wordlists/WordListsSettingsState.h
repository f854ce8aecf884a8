// The word lists menu: leads to the built-in, custom and community list screens.
#pragma once

#include "wordlists/WordListScreenState.h"

namespace hg {

class WordListsSettingsState : public WordListScreenState {
 public:
  Element* builtinListsButton = nullptr;
  Element* customListsButton = nullptr;
  Element* communityListsButton = nullptr;

  void OnCreate() override;
  void OnBuiltinListsButtonClicked() { ChangeState("BuiltinListsSettingsState"); }
  void OnCustomListsButtonClicked() { ChangeState("CustomListsSettingsState"); }
  void OnCommunityListsButtonClicked() { ChangeState("CommunityListsSettingsState"); }
};

}  // namespace hg
