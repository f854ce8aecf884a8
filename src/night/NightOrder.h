// The night order in one table: the game scene's turns in the order they are taken, each with
// whether it is in play for the cards of the session. A state whose turn is not in play hands over
// at once; a state that has finished its turn asks here for the next one. The day follows the last
// turn. Adding a role's turn is one row here and its state in the game scene.
#pragma once

#include <span>
#include <string>

namespace hg {

class Session;

struct NightTurn {
  const char* state;
  bool (Session::*inPlay)() const;  // null: always in play
  // A turn that only ever follows the one before it: when that one is not in play, this one is
  // passed over with it (the Minion looks at the werewolves; without them there is no look).
  bool followsPrevious = false;
};

// The state that follows the night.
constexpr const char* kDayState = "DayState";

std::span<const NightTurn> NightTurns();
// Whether the turn of `state` is in play for `session`; false for a name that is not in the table.
bool IsTurnInPlay(const std::string& state, const Session& session);
// The state after `state`: the next turn once it `played`, otherwise the next turn that does not
// only follow it. The day after the last turn, and for a name that is not in the table.
const char* NextTurn(const std::string& state, bool played);

}  // namespace hg
