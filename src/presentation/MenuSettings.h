// The settings record the menu screens edit: the menu root's, which is the app's live record (it
// stays readable while a game runs, so it is there even before the root has started).
#pragma once

#include "app/Hushgrove.h"

namespace hg {

inline Settings* MenuSettings() {
  Hushgrove* root = Hushgrove::Instance();
  return root ? &root->settings : &LiveSettings();
}

}  // namespace hg
