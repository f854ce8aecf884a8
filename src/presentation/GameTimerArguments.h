// The arguments of the day-length captions, shown by the main screen and the timer settings.
#pragma once

#include <string>
#include <vector>

#include "model/Settings.h"

namespace hg {

// The set length in minutes, the whole minutes of the day (halved with speed words), the tens of
// seconds a halved odd length adds (3 or 0), and whether speed words are on. "{1}:{2}0" thus
// reads 2:30 for a halved five.
std::vector<std::string> GameTimerArguments(const Settings& settings);

}  // namespace hg
