// The night order: the game scene's turns in the order they are taken, the night's start first and
// then every row of the role table (model/RoleTable.h) that names a state, each in play by its
// row's test. A state whose turn is not in play hands over at once; a state that has finished its
// turn asks here for the next one. The day follows the last turn.
#pragma once

#include <span>
#include <string>

namespace hg {

class Session;

struct NightTurn {
  const char* state;
  bool (Session::*inPlay)() const;  // null: always in play (the night's start)
  bool followsPrevious = false;
};

// The state that starts the night, and the one that follows it.
constexpr const char* kNightState = "NightState";
constexpr const char* kDayState = "DayState";

std::span<const NightTurn> NightTurns();
// Whether the turn of `state` is in play for `session`; false for a name that is not in the order.
bool IsTurnInPlay(const std::string& state, const Session& session);
// The state after `state`: the next turn once it `played`, otherwise the next turn that does not
// only follow it. The day after the last turn, and for a name that is not in the order.
const char* NextTurn(const std::string& state, bool played);

}  // namespace hg
