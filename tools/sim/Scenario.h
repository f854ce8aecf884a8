// A simulator scenario: the game to set up (settings, cards, candidate words, played words, losses
// in a row) and what the players do in it (taps, picks, presses, pauses), read from JSON.
//
//   {"settings": {"edition": 2, "speedwordsEnabled": true},   Settings members, stored form
//    "roles": ["Werewolf", "Seer", "MaleVillager"],           cards after the Mayor card
//    "words": {"Easy": ["cat", "dog"]},                        stands in for the enabled lists
//    "chosenWords": ["owl"], "lossesInARow": 0,
//    "actions": {"MayorState": {"tap": "Seer", "pick": 0},
//                "DoppelgangerState": {"tap": "Werewolf"},
//                "WerewolfState": {"letter": 1, "confirm": true},
//                "DayState": {"press": "Correct", "after": 3,
//                             "tokens": [{"tap": "token_yes_no", "times": 3}, {"undo": true}]},
//                "vote": [{"press": "Whoops"}, {"press": "VoteNow", "point": "Ben"}],
//                "pause": [{"at": 20, "for": 5}]}}
// "deal": {"players": ["Anna", "Ben", "Cleo", "Dan"], "mayor": "Ben", "seed": 7} deals the cards
// on the phone (it turns settings.dealRoles on): "players" the names by seat (an empty one reads
// "Player N"; as many as the player count when absent), "mayor" the picked Mayor by name or seat
// (at random when absent), "seed" reseeds the random before the deal (the run's seed otherwise).
// "actions": {"DealState": {"look": 1, "after": 0.5}}: in the pass-the-phone round of a dealt
// game each player in turn holds the button for "look" seconds (1 when absent) to see their card,
// lets go and taps Next; every player looks, with or without the action.
// "tokens" taps the Mayor's answer-token buttons (settings.answerTokens on) in order: a kind by its
// key, "times" taps of it (default 1), or one undo. "point" names who the table pointed at in a
// dealt game once a hunt's vote is over ("skip" to point as without the phone), or {"role":
// "Seer"} the first player dealt that card; a dealt game whose vote names nobody skips.
// Every action may carry "after" (seconds once its control accepts input, default 0.5). "pause"
// may also stand at the top level.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Enums.h"
#include "model/Settings.h"

namespace hg::sim {

constexpr float kDefaultAfter = 0.5f;

struct RoleTap {
  std::optional<Role> tap;
  std::optional<int> pick;  // Mayor only: candidate index in the panel's order
  float after = kDefaultAfter;
};

struct LetterPick {
  std::optional<int> letter;
  bool confirm = false;
  float after = kDefaultAfter;
};

enum class DayPress { None, Correct, OutOfTokens };
enum class VotePress { None, VoteNow, Whoops };

// One step of the answer tokens: `times` taps of the kind `kind`, or an undo when it is empty.
struct TokenStep {
  std::string kind;
  int times = 1;
  float after = kDefaultAfter;  // before each tap
};

struct DayAction {
  DayPress press = DayPress::None;
  float after = kDefaultAfter;
  std::vector<TokenStep> tokens;
};

constexpr const char* kSkipPoint = "skip";

struct VoteAction {
  VotePress press = VotePress::None;
  float after = kDefaultAfter;
  std::optional<std::string> point;  // a player's name, or kSkipPoint
  std::optional<Role> pointRole;     // the first player holding this card
};

struct LookAction {
  float look = 1;  // seconds each player holds their card up
  float after = kDefaultAfter;
};

struct PauseAction {
  float at = 0;
  float duration = 0;
};

struct DealSetup {
  std::vector<std::string> players;
  std::optional<std::string> mayorName;
  std::optional<int> mayorSeat;
  std::optional<uint64_t> seed;
  // Every player holds a phone in the table room (the in-process relay): the night's private
  // things go to the players' phones, and the Mayor picks the word on theirs.
  bool phones = false;
};

struct Scenario {
  Settings settings;
  std::vector<Role> roles;
  std::optional<std::array<std::vector<std::string>, kDifficultyCount>> words;
  std::optional<std::vector<std::string>> chosenWords;
  int lossesInARow = 0;
  RoleTap mayor;
  RoleTap doppelganger;
  LetterPick werewolf;
  DayAction day;
  std::vector<VoteAction> votes;  // one per hunt, in order
  std::vector<PauseAction> pauses;
  std::optional<DealSetup> deal;
  LookAction look;
};

// Reads a scenario; false with a one-line reason naming the bad field.
bool ParseScenario(const std::string& text, Scenario* out, std::string* error);

}  // namespace hg::sim
