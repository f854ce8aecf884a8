// The game options' defaults and the fallbacks that read the field table's ranges.
#include "model/GameOptions.h"

#include "model/SettingsFields.h"

namespace hg {

const GameOptions& DefaultOptions() {
  static const GameOptions defaults;
  return defaults;
}

Difficulty UsableDifficulty(Difficulty d) {
  return static_cast<Difficulty>(UsableValue<&GameOptions::difficulty>(static_cast<int>(d)));
}

Edition UsableEdition(Edition e) {
  return static_cast<Edition>(UsableValue<&GameOptions::edition>(static_cast<int>(e)));
}

}  // namespace hg
