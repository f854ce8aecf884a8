// Builds the word-list screens' objects and UI for the menu scene.
#include "wordlists/WordListScreens.h"

namespace hg {

std::vector<State*> CreateWordListStates(Engine& engine, Element* screenRoot) {
  (void)engine;
  (void)screenRoot;
  return {};
}

}  // namespace hg
