// Composition of run-time narration keys and their enumeration.
#include "night/NarrationKeys.h"

#include <algorithm>
#include <set>

#include "model/RoleTable.h"

namespace hg {

// Composes the narration keys that depend on a number, a role or a set of flags, and lists the
// keys the game can ask for. The enumeration calls the same composers as the running game and
// feeds them each input in range, so a changed suffix reaches both at once. Keys that are fixed
// text come from the role table or from the literal lists in EnumerateKeys; a new one has to be
// entered in one of them to be listed. Two public functions return the result, with or without the
// keys that are only shown.
std::string TwoPlayerKey(const std::string& key) {
  return key + "_2p";
}

// The suffix is joined without an underscore: "seer_thumb" becomes "seer_thumbaway".
std::string ThumbAwayKey(const std::string& thumbKey) {
  return thumbKey + "away";
}

std::string WordNoteKey(int n) {
  return "everyone_wordnote" + std::to_string(n);
}

std::string CongratsKey(int n) {
  return "everyone_congrats" + std::to_string(n);
}

std::string FailKey(int n) {
  return "everyone_fail" + std::to_string(n);
}

// The rows cover the seven combinations with at least one flag set, and all three flags must
// match, so their order does not matter: s and a without f give "seer_app_thumb" and the
// Apprentice portrait. With no flag set it returns false and leaves both outputs untouched, so
// check the result before reading them.
bool BeholderThumb(bool s, bool f, bool a, std::string* key, Role* portrait) {
  struct Row {
    bool s, f, a;
    const char* key;
    Role portrait;
  };
  static const Row rows[] = {
      {true, true, true, "app_seer_fortune_thumb", Role::Apprentice},
      {true, true, false, "seer_fortune_thumb", Role::FortuneTeller},
      {true, false, true, "seer_app_thumb", Role::Apprentice},
      {false, true, true, "app_fortune_thumb", Role::FortuneTeller},
      {true, false, false, "seer_thumb", Role::Seer},
      {false, true, false, "fortune_thumb", Role::FortuneTeller},
      {false, false, true, "app_thumb", Role::Apprentice},
  };
  for (const Row& r : rows) {
    if (r.s == s && r.f == f && r.a == a) {
      *key = r.key;
      *portrait = r.portrait;
      return true;
    }
  }
  return false;
}

std::string MinionThumbKey(int werewolfCount) {
  return WerewolfKey(werewolfCount) + "_thumb";
}

// Keyed by seconds, in steps of 30 up to 300 and of 60 from there to 600. Times between have no
// entry (330, for example), so a lookup must allow for a miss. The map is built on the first call
// and the reference stays valid afterwards.
const std::map<int, std::string>& DayTimeKeys() {
  static const std::map<int, std::string> keys = {
      {30, "everyone_30sec"},      {60, "everyone_1min"},       {90, "everyone_1min30sec"},
      {120, "everyone_2min"},      {150, "everyone_2min30sec"}, {180, "everyone_3min"},
      {210, "everyone_3min30sec"}, {240, "everyone_4min"},      {270, "everyone_4min30sec"},
      {300, "everyone_5min"},      {360, "everyone_6min"},      {420, "everyone_7min"},
      {480, "everyone_8min"},      {540, "everyone_9min"},      {600, "everyone_10min"},
  };
  return keys;
}

namespace {
// Sets, because the loops below produce the same key many times. A key may be in both: being in
// shownOnly does not take it out of the spoken list.
struct KeySets {
  std::set<std::string> spoken;
  std::set<std::string> shownOnly;
};

// Builds everything anew on each call; nothing is cached.
KeySets EnumerateKeys() {
  KeySets k;
  // The roles' turns and what the Doppelganger is shown of a copied role.
  for (const RoleFacts& role : kRoleTable) {
    k.spoken.insert(role.spokenKeys.begin(), role.spokenKeys.end());
    k.shownOnly.insert(role.shownKeys.begin(), role.shownKeys.end());
    // Other kinds of copy step add no key here.
    if (role.copy.step == DoppelgangerCopy::Step::Message) k.shownOnly.insert(role.copy.key);
  }
  k.spoken.insert(
      {// The pass-the-phone round, then the night.
       "deal_everyone_seen", "everyone_close", TwoPlayerKey("werewolf_tap"),
       // Day.
       "everyone_wake", "everyone_younowhave", "everyone_figureout", "timer_1min", "timer_30sec",
       "everyone_magicword", "everyone_outoftokens", "everyone_timeisup", "everyone_outoftime",
       // Votes, and the winner named in a dealt game.
       "everyone_timeisup_321vote", WinnerKey(Team::Village), WinnerKey(Team::WerewolfTeam)});
  k.shownOnly.insert({// Captions with arguments and vote panels.
                      "everyone_guesstime", "werewolf_find", "werewolf_team_win_condition",
                      "village_team_win_condition", "game_next_difficulty"});
  // One and two are the werewolf counts enumerated, here and for the hunts below.
  for (int count : {1, 2}) {
    const std::string key = WerewolfKey(count);
    for (const char* suffix : {"_wake", "_hurry", "_close", "_tap"}) k.spoken.insert(key + suffix);
    k.spoken.insert(MinionThumbKey(count));
    k.spoken.insert(ThumbAwayKey(MinionThumbKey(count)));
  }
  // Bits 1, 2 and 4 stand for s, f and a: mask 5 sets s and a. Mask 0 is left out because no row
  // matches it.
  for (int mask = 1; mask < 8; ++mask) {
    std::string thumb;
    Role portrait;
    if (BeholderThumb(mask & 1, mask & 2, mask & 4, &thumb, &portrait)) {
      k.spoken.insert(thumb);
      k.spoken.insert(ThumbAwayKey(thumb));
    }
  }
  // Numbered from 1 with the count included, the same range the Mayor's random note draws from.
  for (int n = 1; n <= kWordNoteCount; ++n) k.spoken.insert(WordNoteKey(n));
  for (int n = 1; n <= kCongratsCount; ++n) k.spoken.insert(CongratsKey(n));
  for (int n = 1; n <= kFailCount; ++n) k.spoken.insert(FailKey(n));
  for (const auto& [seconds, key] : DayTimeKeys()) k.spoken.insert(key);

  // Every combination of the roles the hunts depend on: the werewolf count, each role whose row
  // names a hunt input in play or not, and the two secret roles.
  std::vector<bool HuntRoles::*> inputs;
  for (const RoleFacts& role : kRoleTable)
    if (role.hunt) inputs.push_back(role.hunt);
  // The empty entry stands for a secret role that is not set, so both loops over this list also
  // cover games without one.
  std::vector<std::optional<Role>> secretRoles = {std::nullopt};
  for (int i = 0; i < kRoleCount; ++i) secretRoles.push_back(static_cast<Role>(i));
  for (int count : {1, 2}) {
    // Each mask is one subset of the inputs: with three inputs, mask 5 turns on the first and the
    // third. Every further input doubles the number of passes, each of which runs through all
    // pairs of secret roles.
    for (unsigned mask = 0; mask < (1u << inputs.size()); ++mask) {
      // A fresh record for each mask; the two secret roles are overwritten in every inner pass.
      HuntRoles r;
      r.werewolfCount = count;
      for (size_t i = 0; i < inputs.size(); ++i) r.*inputs[i] = (mask >> i) & 1;
      for (const auto& mayor : secretRoles) {
        for (const auto& copy : secretRoles) {
          r.mayorsSecretRole = mayor;
          r.doppelgangerSecretRole = copy;
          const WerewolfHunt w = WerewolfHunt::Compose(r);
          // Without a village team to hunt, the werewolves' caption, narration and vote key are
          // left out. The village hunt below is added for every combination.
          if (!w.villageTeam.empty()) {
            k.shownOnly.insert(w.CaptionKey());
            for (bool single : {false, true})
              for (const std::string& key : w.Narration(single)) k.spoken.insert(key);
            k.spoken.insert(WerewolfHunt::VoteKey(w.werewolfTeamKey));
          }
          const VillageHunt v = VillageHunt::Compose(r);
          k.shownOnly.insert(v.CaptionKey());
          for (bool single : {false, true})
            for (const std::string& key : v.Narration(single)) k.spoken.insert(key);
        }
      }
    }
  }
  return k;
}
}  // namespace

std::vector<std::string> AllNarrationKeys() {
  KeySets k = EnumerateKeys();
  // Merging into the set drops keys found in both and leaves the list sorted.
  k.spoken.insert(k.shownOnly.begin(), k.shownOnly.end());
  return std::vector<std::string>(k.spoken.begin(), k.spoken.end());
}

std::vector<std::string> SpokenNarrationKeys() {
  const KeySets k = EnumerateKeys();
  return std::vector<std::string>(k.spoken.begin(), k.spoken.end());
}

}  // namespace hg
