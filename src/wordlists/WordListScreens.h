// The word-list settings screens, built for the menu scene's state machine: the hub, built-in,
// custom and community lists, the community filter, the language screen, the list editor and the
// list view. The menu scene's factory calls CreateWordListStates and adds the states it returns.
#pragma once

#include <vector>

#include "frame/Engine.h"
#include "frame/State.h"
#include "model/AppRecords.h"
#include "net/DeploymentConfig.h"
#include "net/WordListsAPI.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Ui.h"
#include "presentation/MessagePanel.h"

namespace hg {

// What the word-list screens are given from the app context: the records (settings, list store,
// built-in lists), the community client (none: the catalogue reports that it has none), the
// deployment (the languages offered), the localization the language screen switches and the
// back key (none: only the buttons go back).
struct WordListServices {
  AppRecords& records;
  WordListsAPI* communityLists;
  const DeploymentConfig& deployment;
  Localization& localization;
  Keys* keys;
};

// Creates the state objects (each named after its class) and their UI under screenRoot (the UI
// tree's root when null). The screens show their messages on messagePanel, the menu's shared
// panel; without one they use the panel of their own layout.
std::vector<State*> CreateWordListStates(Engine& engine, Element* screenRoot,
                                         const WordListServices& services,
                                         MessagePanel* messagePanel = nullptr);

}  // namespace hg
