// The night order and which turns are in play.
#include "night/NightOrder.h"

#include "model/Session.h"
#include "platform/Log.h"

namespace hg {

// The order of the rows is the order of play, and both lookups find a state by name through Find.
// IsTurnInPlay then calls the row's Session predicate, while NextTurn walks forward from the row
// found. MinionState is the one row passed over together with its predecessor, so it must stay
// directly below WerewolfState.
constexpr NightTurn kNightTurns[] = {
    {"NightState", nullptr},
    {"MayorState", nullptr},
    {"DoppelgangerState", &Session::IsDoppelgangerEnabled},
    {"SeerState", &Session::IsSeerEnabled},
    {"FortuneTellerState", &Session::IsFortuneTellerEnabled},
    {"ApprenticeState", &Session::IsApprenticeEnabled},
    {"BeholderState", &Session::IsBeholderEnabled},
    // One mason alone has nobody to see.
    {"MasonState", &Session::HasMasonsToSee},
    {"ThingState", &Session::IsThingEnabled},
    {"WerewolfState", &Session::IsWerewolfEnabled},
    {"MinionState", &Session::IsMinionEnabled, true},
};

std::span<const NightTurn> NightTurns() {
  return kNightTurns;
}

static const NightTurn* Find(const std::string& state, size_t* index) {
  const std::span<const NightTurn> turns = NightTurns();
  for (size_t i = 0; i < turns.size(); ++i) {
    if (state == turns[i].state) {
      *index = i;
      return &turns[i];
    }
  }
  return nullptr;
}

bool IsTurnInPlay(const std::string& state, const Session& session) {
  size_t i = 0;
  const NightTurn* turn = Find(state, &i);
  return turn && (!turn->inPlay || (session.*turn->inPlay)());
}

const char* NextTurn(const std::string& state, bool played) {
  const std::span<const NightTurn> turns = NightTurns();
  size_t i = 0;
  if (!Find(state, &i)) {
    log::Error(state + " is not in the night order");
    return kDayState;
  }
  ++i;
  // Skips only the dependent rows right after this one: for "WerewolfState" not played, i moves
  // past MinionState to the end and the result is kDayState.
  if (!played)
    while (i < turns.size() && turns[i].followsPrevious) ++i;
  return i < turns.size() ? turns[i].state : kDayState;
}

}  // namespace hg
