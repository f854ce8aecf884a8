// The roles in one table, in the order they wake at night: for each role its name, the state that
// plays its night turn, where the session files its cards, when its turn is played, what the
// Doppelganger does when it copies it, whether the closing hunts depend on it, and the fixed
// narration keys its turn says or shows. The session, the night order, the game scene, the
// Doppelganger's turn, the hunts and the list of narration keys all read this table, so a role's
// facts are written once, in its row.
//
// The class of a row's state is bound beside the class (NightStateOf, night/GameState.h); the game
// scene makes one for every row that names a state, so a row whose class is missing does not build.
// Readers that look a role up while the app runs keep only the columns they read (ByRole,
// RolesWhere, made when the program is built), so the app does not carry the whole table.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "model/Content.h"
#include "model/Enums.h"
#include "model/Hunts.h"
#include "model/Session.h"

namespace hg {

// What the Doppelganger does for the night once it has copied a role.
struct DoppelgangerCopy {
  enum class Step {
    None,        // nothing to copy: "Doppelganger logic error"
    Word,        // sees the word, as the Seer
    Letters,     // sees the Fortune Teller's letters
    Apprentice,  // the Apprentice's step, with the Doppelganger's keys
    Message,     // is shown `key` for the role timer
  };
  Step step = Step::None;
  const char* key = nullptr;
  // The cards it joins for the night (the later turns and the hunts count it among them); the
  // next game starts without it.
  std::vector<const RoleData*> Session::*joins = nullptr;
};

struct RoleFacts {
  Role role;
  const char* name;  // as in logs, content and scenarios
  // The state that plays its night turn, by its name; null when it has no turn of its own.
  const char* state = nullptr;
  // Where Session::AddRole files a card: `card` keeps the last one added, `cards` all of them.
  // Every card but the Mayor's also joins the session's playerRoles.
  const RoleData* Session::*card = nullptr;
  std::vector<const RoleData*> Session::*cards = nullptr;
  bool isPlayerCard = true;
  // Whether its turn is played and, for a hunt input, whether the hunts count it. A role with no
  // test of its own takes `&Session::HasCardOf<Role::...>`.
  bool (Session::*inPlay)() const = nullptr;
  // A turn that only ever follows the one before it: when that one is not in play, this one is
  // passed over with it (the Minion looks at the werewolves; without them there is no look).
  bool followsPrevious = false;
  // The input of the closing hunts that says whether the role is in play.
  bool HuntRoles::*hunt = nullptr;
  DoppelgangerCopy copy;
  // The fixed keys its turn plays (each needs a recording and a caption) and the ones it only
  // shows. Keys composed from the roles in play are composed in night/NarrationKeys.
  std::initializer_list<const char*> spokenKeys;
  std::initializer_list<const char*> shownKeys;
};

// Short for the rows below.
using DoppStep = DoppelgangerCopy::Step;

inline constexpr RoleFacts kRoleTable[] = {
    {.role = Role::Mayor,
     .name = "Mayor",
     .state = "MayorState",
     .card = &Session::mayorRole,
     .isPlayerCard = false,
     .inPlay = &Session::IsMayorEnabled,
     .spokenKeys = {"mayor_wake", "mayor_roledelay", "mayor_tapword", "mayor_worddelay",
                    "mayor_word", "mayor_close"}},
    {.role = Role::Doppelganger,
     .name = "Doppelganger",
     .state = "DoppelgangerState",
     .card = &Session::doppelgangerRole,
     .inPlay = &Session::IsDoppelgangerEnabled,
     .hunt = &HuntRoles::doppelganger,
     .spokenKeys = {"dopp_wake", "dopp_hurry", "dopp_close"},
     // Its Apprentice step's messages.
     .shownKeys = {"dopp_app_not_full", "dopp_app_not_seer", "dopp_app_not_fortune"}},
    {.role = Role::Seer,
     .name = "Seer",
     .state = "SeerState",
     .card = &Session::seerRole,
     .inPlay = &Session::IsSeerEnabled,
     .hunt = &HuntRoles::seer,
     .copy = {DoppStep::Word},
     .spokenKeys = {"seer_wake", "seer_close"}},
    {.role = Role::FortuneTeller,
     .name = "FortuneTeller",
     .state = "FortuneTellerState",
     .card = &Session::fortuneTellerRole,
     .inPlay = &Session::IsFortuneTellerEnabled,
     .hunt = &HuntRoles::fortuneTeller,
     .copy = {DoppStep::Letters},
     .spokenKeys = {"fortune_wake", "fortune_close"}},
    {.role = Role::Apprentice,
     .name = "Apprentice",
     .state = "ApprenticeState",
     .card = &Session::apprenticeRole,
     .inPlay = &Session::IsApprenticeEnabled,
     .hunt = &HuntRoles::apprentice,
     .copy = {DoppStep::Apprentice},
     .spokenKeys = {"app_wake", "app_close"},
     .shownKeys = {"app_mayor", "app_not_full", "app_not_seer", "app_not_fortune"}},
    {.role = Role::Beholder,
     .name = "Beholder",
     .state = "BeholderState",
     .card = &Session::beholderRole,
     .inPlay = &Session::IsBeholderEnabled,
     .copy = {DoppStep::Message, "dopp_beholder"},
     .spokenKeys = {"beholder_wake", "beholder_close"}},
    {.role = Role::Mason,
     .name = "Mason",
     .state = "MasonState",
     .cards = &Session::masonRoles,
     // One mason alone has nobody to see.
     .inPlay = &Session::HasMasonsToSee,
     .copy = {DoppStep::Message, "dopp_mason", &Session::masonRoles},
     .spokenKeys = {"mason_wake", "mason_close"}},
    {.role = Role::Thing,
     .name = "Thing",
     .state = "ThingState",
     .card = &Session::thingRole,
     .inPlay = &Session::IsThingEnabled,
     .copy = {DoppStep::Message, "dopp_thing"},
     .spokenKeys = {"thing_wake", "thing_close"}},
    {.role = Role::Werewolf,
     .name = "Werewolf",
     .state = "WerewolfState",
     .cards = &Session::werewolfRoles,
     .inPlay = &Session::IsWerewolfEnabled,
     .copy = {DoppStep::Message, "dopp_werewolf", &Session::werewolfRoles},
     .spokenKeys = {"werewolf_tap"}},
    {.role = Role::Minion,
     .name = "Minion",
     .state = "MinionState",
     .card = &Session::minionRole,
     .inPlay = &Session::IsMinionEnabled,
     .followsPrevious = true,
     .hunt = &HuntRoles::minion,
     .copy = {DoppStep::Message, "dopp_minion"},
     .spokenKeys = {"minion_wake", "minion_close"}},
    {.role = Role::MaleVillager,
     .name = "MaleVillager",
     .cards = &Session::villagerRoles,
     .copy = {DoppStep::Message, "dopp_villager"}},
    {.role = Role::FemaleVillager,
     .name = "FemaleVillager",
     .cards = &Session::villagerRoles,
     .copy = {DoppStep::Message, "dopp_villager"}},
};

// A column of the table by role value, made when the program is built: a reader that looks a role
// up while it runs keeps only the column it reads (`ByRole([](const RoleFacts& r) { return
// r.copy; })`), and the app does not carry the rest of the table.
template <class Column>
constexpr auto ByRole(Column column) {
  std::array<decltype(column(kRoleTable[0])), kRoleCount> byRole{};
  for (const RoleFacts& r : kRoleTable) byRole[static_cast<size_t>(r.role)] = column(r);
  return byRole;
}

// The roles whose row says `test`, as a bit mask by role value.
template <class Test>
constexpr unsigned RolesWhere(Test test) {
  unsigned roles = 0;
  for (const RoleFacts& r : kRoleTable)
    if (test(r)) roles |= 1u << static_cast<int>(r.role);
  return roles;
}
static_assert(kRoleCount <= 32, "RolesWhere gives a bit per role");

// Whether `role` is one of `roles` (a mask of RolesWhere); false for a value that is not a role.
constexpr bool IsOneOf(Role role, unsigned roles) {
  const int i = static_cast<int>(role);
  return i >= 0 && i < kRoleCount && ((roles >> i) & 1u) != 0;
}

// Every role has exactly one row.
constexpr bool EveryRoleHasOneRow() {
  for (int i = 0; i < kRoleCount; ++i) {
    int rows = 0;
    for (const RoleFacts& r : kRoleTable) rows += static_cast<int>(r.role) == i ? 1 : 0;
    if (rows != 1) return false;
  }
  return std::size(kRoleTable) == kRoleCount;
}
static_assert(EveryRoleHasOneRow(), "every role needs one row in the role table");

constexpr bool EveryTurnAndHuntInputHasATest() {
  for (const RoleFacts& r : kRoleTable)
    if ((r.state || r.hunt) && !r.inPlay) return false;
  return true;
}
static_assert(EveryTurnAndHuntInputHasATest(), "a role's turn or hunt input needs its inPlay test");

}  // namespace hg
