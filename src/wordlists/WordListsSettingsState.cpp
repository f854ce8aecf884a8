// The word lists menu's buttons.
#include "wordlists/WordListsSettingsState.h"

namespace hg {

void WordListsSettingsState::OnCreate() {
  SettingsState::OnCreate();
  if (builtinListsButton)
    builtinListsButton->onClick.Add([this] { OnBuiltinListsButtonClicked(); });
  if (customListsButton) customListsButton->onClick.Add([this] { OnCustomListsButtonClicked(); });
  if (communityListsButton)
    communityListsButton->onClick.Add([this] { OnCommunityListsButtonClicked(); });
}

}  // namespace hg
