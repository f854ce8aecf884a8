// Narration keys composed at run time, and the list of every key a game script can play or show.
//
// A key names both a caption of the string table and the recording "male_" + key. The night and
// day scripts spell their fixed keys where they use them; every key that is put together from the
// roles in play (the werewolf turn, thumbs, numbered sayings, day lengths, hunts) is composed here,
// and AllNarrationKeys() enumerates the same functions over every input, so content checks see
// exactly the keys the scripts can produce.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Enums.h"

namespace hg {

constexpr int kWordNoteCount = 30;  // everyone_wordnote1 .. 30
constexpr int kCongratsCount = 32;  // everyone_congrats1 .. 32
constexpr int kFailCount = 32;      // everyone_fail1 .. 32

// "werewolf" for one werewolf in play, "werewolves" for several.
std::string WerewolfKey(int werewolfCount);
// The spoken variant of a key for a two-player game ("werewolf_tap" -> "werewolf_tap_2p").
std::string TwoPlayerKey(const std::string& key);
// The release key of a thumb key ("seer_thumb" -> "seer_thumbaway").
std::string ThumbAwayKey(const std::string& thumbKey);
std::string WordNoteKey(int n);
std::string CongratsKey(int n);
std::string FailKey(int n);

// The Beholder's thumb key and whose portrait goes with it, from which of Seer, Fortune Teller and
// Apprentice are in play; false when none of them is.
bool BeholderThumb(bool seer, bool fortuneTeller, bool apprentice, std::string* key,
                   Role* portrait);
// The Minion's thumb key: "werewolf_thumb" or "werewolves_thumb".
std::string MinionThumbKey(int werewolfCount);

// Day lengths in seconds and the key announcing each.
const std::map<int, std::string>& DayTimeKeys();

// What the closing hunts depend on.
struct HuntRoles {
  int werewolfCount = 1;
  bool seer = false, fortuneTeller = false, apprentice = false, doppelganger = false,
       minion = false;
  std::optional<Role> mayorsSecretRole;
  std::optional<Role> doppelgangerSecretRole;
  static HuntRoles FromSession();
  bool IsDoppelgangerWerewolf() const {
    return doppelganger && doppelgangerSecretRole == Role::Werewolf;
  }
};

// The werewolf team hunting the village's seers (the word was guessed).
struct WerewolfHunt {
  bool isDoppelgangerWerewolf = false;
  std::string werewolfTeamKey;           // werewolf, werewolves, werewolf_dopp, werewolves_dopp
  std::string cardOrCards;               // card, cards
  std::vector<std::string> villageTeam;  // tags from seer, app, fortune, dopp
  std::string villageTeamKey;            // "the_" + tags joined with "_"
  std::string timeKey;                   // 15sec, 30sec
  int seconds = 15;

  static WerewolfHunt Compose(const HuntRoles& roles);
  std::string CaptionKey() const;  // werewolf_15sec_find, werewolf_30sec_find
  // The narration, in order; `singleClip` for a translated base edition.
  std::vector<std::string> Narration(bool singleClip) const;
  static std::string VoteKey(const std::string& werewolfTeamKey);  // everyone_<key>_vote
};

// The village hunting the werewolf team (the word was not guessed).
struct VillageHunt {
  bool isDoppelgangerWerewolf = false;
  std::string key;  // the_werewolf, a_werewolf, then _minion, then _dopp
  int seconds = 60;

  static VillageHunt Compose(const HuntRoles& roles);
  std::string CaptionKey() const;  // everyone_find_<key>
  std::vector<std::string> Narration(bool singleClip) const;
};

// Every key any game script can play or show, sorted, each once.
std::vector<std::string> AllNarrationKeys();
// The keys among them that are spoken (each needs a recording as well as a caption).
std::vector<std::string> SpokenNarrationKeys();

}  // namespace hg
