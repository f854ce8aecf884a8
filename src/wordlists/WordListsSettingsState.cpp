// The word lists menu's buttons.
#include "wordlists/WordListsSettingsState.h"

namespace hg {

// Links each hub button to its state change once the base is set up; the button pointers must be
// set beforehand.
void WordListsSettingsState::OnCreate() {
  SettingsState::OnCreate();
  builtinListsButton->onClick.Add([this] { OnBuiltinListsButtonClicked(); });
  customListsButton->onClick.Add([this] { OnCustomListsButtonClicked(); });
  communityListsButton->onClick.Add([this] { OnCommunityListsButtonClicked(); });
}

}  // namespace hg
