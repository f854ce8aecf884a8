// The day-length captions' arguments.
#include "presentation/GameTimerArguments.h"

#include "presentation/TextBinding.h"

namespace hg {

// Builds the caption arguments by position: the first fills {0} and the last, speed words, fills
// {3}.
std::vector<std::string> GameTimerArguments(const Settings& s) {
  return {Arg(s.GameTimerSettings()), Arg(s.GameTimer()), Arg(s.GameTimerSeconds()),
          Arg(s.SpeedwordsEnabled())};
}

}  // namespace hg
