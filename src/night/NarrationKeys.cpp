// Composition of run-time narration keys and their enumeration.
#include "night/NarrationKeys.h"

#include <algorithm>
#include <set>

#include "model/Session.h"

namespace hg {

std::string WerewolfKey(int werewolfCount) {
  return werewolfCount > 1 ? "werewolves" : "werewolf";
}

std::string TwoPlayerKey(const std::string& key) {
  return key + "_2p";
}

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

HuntRoles HuntRoles::FromSession() {
  HuntRoles r;
  r.werewolfCount = Session::WerewolfCount();
  r.seer = Session::IsSeerEnabled();
  r.fortuneTeller = Session::IsFortuneTellerEnabled();
  r.apprentice = Session::IsApprenticeEnabled();
  r.doppelganger = Session::IsDoppelgangerEnabled();
  r.minion = Session::IsMinionEnabled();
  if (Session::mayorsSecretRole) r.mayorsSecretRole = Session::mayorsSecretRole->role;
  if (Session::doppelgangerSecretRole)
    r.doppelgangerSecretRole = Session::doppelgangerSecretRole->role;
  return r;
}

static std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "_") + p;
  return out;
}

WerewolfHunt WerewolfHunt::Compose(const HuntRoles& r) {
  WerewolfHunt h;
  h.isDoppelgangerWerewolf = r.IsDoppelgangerWerewolf();
  std::vector<std::string> team = {WerewolfKey(r.werewolfCount)};
  if (h.isDoppelgangerWerewolf) team.push_back("dopp");
  h.werewolfTeamKey = Join(team);
  h.cardOrCards = r.werewolfCount > 1 || h.isDoppelgangerWerewolf ? "cards" : "card";

  const std::optional<Role> m = r.mayorsSecretRole;
  const bool seerMayor = m == Role::Seer || m == Role::FortuneTeller;
  const bool apprenticeSeer = r.apprentice && seerMayor;
  if (r.seer && (apprenticeSeer ? m == Role::FortuneTeller : !seerMayor))
    h.villageTeam.push_back("seer");
  if (apprenticeSeer) h.villageTeam.push_back("app");
  if (r.fortuneTeller && (apprenticeSeer ? m == Role::Seer : !seerMayor))
    h.villageTeam.push_back("fortune");
  const std::optional<Role> d = r.doppelgangerSecretRole;
  if (r.doppelganger &&
      (d == Role::Seer || d == Role::FortuneTeller || (d == Role::Apprentice && apprenticeSeer)))
    h.villageTeam.push_back("dopp");
  if (r.seer && h.villageTeam.empty()) h.villageTeam.push_back("seer");
  h.villageTeamKey = "the_" + Join(h.villageTeam);

  const bool lone = r.werewolfCount == 1 && !h.isDoppelgangerWerewolf;
  h.timeKey = lone ? "15sec" : "30sec";
  h.seconds = lone ? 15 : 30;
  return h;
}

std::string WerewolfHunt::CaptionKey() const {
  return "werewolf_" + timeKey + "_find";
}

std::vector<std::string> WerewolfHunt::Narration(bool singleClip) const {
  if (singleClip) return {seconds == 15 ? "everyone_werewolf_15sec" : "everyone_werewolves_30sec"};
  return {werewolfTeamKey + "_find", cardOrCards + "faceup", timeKey + "_tofind", villageTeamKey};
}

std::string WerewolfHunt::VoteKey(const std::string& werewolfTeamKey) {
  return "everyone_" + werewolfTeamKey + "_vote";
}

VillageHunt VillageHunt::Compose(const HuntRoles& r) {
  VillageHunt h;
  h.isDoppelgangerWerewolf = r.IsDoppelgangerWerewolf();
  std::vector<std::string> parts = {r.werewolfCount > 1 ? "a_werewolf" : "the_werewolf"};
  if (r.minion) parts.push_back("minion");
  if (h.isDoppelgangerWerewolf) parts.push_back("dopp");
  h.key = Join(parts);
  return h;
}

std::string VillageHunt::CaptionKey() const {
  return "everyone_find_" + key;
}

std::vector<std::string> VillageHunt::Narration(bool singleClip) const {
  if (singleClip) return {"everyone_find_werewolf"};
  return {"everyone_find", key};
}

namespace {
struct KeySets {
  std::set<std::string> spoken;
  std::set<std::string> shownOnly;
};

KeySets EnumerateKeys() {
  KeySets k;
  k.spoken = {
      // Night.
      "everyone_close", "mayor_wake", "mayor_roledelay", "mayor_tapword", "mayor_worddelay",
      "mayor_word", "mayor_close", "dopp_wake", "dopp_hurry", "dopp_close", "seer_wake",
      "seer_close", "fortune_wake", "fortune_close", "app_wake", "app_close", "beholder_wake",
      "beholder_close", "mason_wake", "mason_close", "thing_wake", "thing_close", "werewolf_tap",
      TwoPlayerKey("werewolf_tap"), "minion_wake", "minion_close",
      // Day.
      "everyone_wake", "everyone_younowhave", "everyone_figureout", "timer_1min", "timer_30sec",
      "everyone_magicword", "everyone_outoftokens", "everyone_timeisup", "everyone_outoftime",
      // Votes.
      "everyone_timeisup_321vote"};
  k.shownOnly = {// Messages shown for the role timer.
                 "dopp_app_not_full", "dopp_app_not_seer", "dopp_app_not_fortune", "dopp_beholder",
                 "dopp_mason", "dopp_thing", "dopp_werewolf", "dopp_minion", "dopp_villager",
                 "app_mayor", "app_not_full", "app_not_seer", "app_not_fortune",
                 // Captions with arguments and vote panels.
                 "everyone_guesstime", "werewolf_find", "werewolf_team_win_condition",
                 "village_team_win_condition", "DifficultyButton"};
  for (int count : {1, 2}) {
    const std::string key = WerewolfKey(count);
    for (const char* suffix : {"_wake", "_hurry", "_close"}) k.spoken.insert(key + suffix);
    k.spoken.insert(MinionThumbKey(count));
    k.spoken.insert(ThumbAwayKey(MinionThumbKey(count)));
  }
  for (int mask = 1; mask < 8; ++mask) {
    std::string thumb;
    Role portrait;
    if (BeholderThumb(mask & 1, mask & 2, mask & 4, &thumb, &portrait)) {
      k.spoken.insert(thumb);
      k.spoken.insert(ThumbAwayKey(thumb));
    }
  }
  for (int n = 1; n <= kWordNoteCount; ++n) k.spoken.insert(WordNoteKey(n));
  for (int n = 1; n <= kCongratsCount; ++n) k.spoken.insert(CongratsKey(n));
  for (int n = 1; n <= kFailCount; ++n) k.spoken.insert(FailKey(n));
  for (const auto& [seconds, key] : DayTimeKeys()) k.spoken.insert(key);

  // Every combination of the roles the hunts depend on.
  std::vector<std::optional<Role>> secretRoles = {std::nullopt};
  for (int i = 0; i < kRoleCount; ++i) secretRoles.push_back(static_cast<Role>(i));
  for (int count : {1, 2}) {
    for (int mask = 0; mask < 32; ++mask) {
      HuntRoles r;
      r.werewolfCount = count;
      r.seer = mask & 1;
      r.fortuneTeller = mask & 2;
      r.apprentice = mask & 4;
      r.doppelganger = mask & 8;
      r.minion = mask & 16;
      for (const auto& mayor : secretRoles) {
        for (const auto& copy : secretRoles) {
          r.mayorsSecretRole = mayor;
          r.doppelgangerSecretRole = copy;
          const WerewolfHunt w = WerewolfHunt::Compose(r);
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
  k.spoken.insert(k.shownOnly.begin(), k.shownOnly.end());
  return std::vector<std::string>(k.spoken.begin(), k.spoken.end());
}

std::vector<std::string> SpokenNarrationKeys() {
  const KeySets k = EnumerateKeys();
  return std::vector<std::string>(k.spoken.begin(), k.spoken.end());
}

}  // namespace hg
