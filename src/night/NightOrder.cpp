// The night order, drawn from the role table.
#include "night/NightOrder.h"

#include <array>

#include "model/RoleTable.h"
#include "model/Session.h"
#include "platform/Log.h"

namespace hg {

namespace {

// Turns the role table into a fixed array of turns at compile time and answers questions about it
// by state name. Both lookups go through Find, a linear search. The count here and the fill below
// must apply the same test on r.state, or the array would overflow or keep a null name that Find
// then compares.
constexpr size_t TurnCount() {
  size_t n = 1;
  for (const RoleFacts& r : kRoleTable) n += r.state ? 1 : 0;
  return n;
}

constexpr std::array<NightTurn, TurnCount()> kNightTurns = [] {
  std::array<NightTurn, TurnCount()> turns{};
  turns[0] = {kNightState, nullptr};
  size_t i = 1;
  for (const RoleFacts& r : kRoleTable)
    if (r.state) turns[i++] = {r.state, r.inPlay, r.followsPrevious};
  return turns;
}();

const NightTurn* Find(const std::string& state, size_t* index) {
  for (size_t i = 0; i < kNightTurns.size(); ++i) {
    if (state == kNightTurns[i].state) {
      *index = i;
      return &kNightTurns[i];
    }
  }
  return nullptr;
}

}  // namespace

std::span<const NightTurn> NightTurns() {
  return kNightTurns;
}

bool IsTurnInPlay(const std::string& state, const Session& session) {
  size_t i = 0;
  const NightTurn* turn = Find(state, &i);
  return turn && (!turn->inPlay || (session.*turn->inPlay)());
}

const char* NextTurn(const std::string& state, bool played) {
  size_t i = 0;
  if (!Find(state, &i)) {
    log::Error(state + " is not in the night order");
    return kDayState;
  }
  ++i;
  // A skipped turn also drops the run of followers right behind it: for A, B (follows), C, an
  // unplayed A gives C, a played A gives B.
  if (!played)
    while (i < kNightTurns.size() && kNightTurns[i].followsPrevious) ++i;
  return i < kNightTurns.size() ? kNightTurns[i].state : kDayState;
}

}  // namespace hg
