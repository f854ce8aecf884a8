// What the word-list screens take from the menu root.
#include "wordlists/WordListScreenState.h"

#include "frame/Hushgrove.h"

namespace hg {

Settings* WordListScreenState::RootSettings() {
  Hushgrove* root = Hushgrove::Instance();
  return root ? &root->settings : &LiveSettings();
}

CustomListsDatastore* WordListScreenState::RootStore() {
  Hushgrove* root = Hushgrove::Instance();
  return root ? root->customListsDatastore : nullptr;
}

}  // namespace hg
