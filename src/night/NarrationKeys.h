// Narration keys composed at run time, and the list of every key a game script can play or show.
//
// A key names both a caption of the string table and the recording "male_" + key. The night and
// day scripts spell their fixed keys where they use them; every key that is put together from the
// roles in play (the werewolf turn, thumbs, numbered sayings, day lengths) is composed here, the
// hunts' keys with the hunts in model/Hunts.h, and AllNarrationKeys() enumerates the same functions
// over every input, so content checks see exactly the keys the scripts can produce.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/Enums.h"
#include "model/Hunts.h"

namespace hg {

constexpr int kWordNoteCount = 30;  // everyone_wordnote1 .. 30
constexpr int kCongratsCount = 32;  // everyone_congrats1 .. 32
constexpr int kFailCount = 32;      // everyone_fail1 .. 32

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

// Every key any game script can play or show, sorted, each once.
std::vector<std::string> AllNarrationKeys();
// The keys among them that are spoken (each needs a recording as well as a caption).
std::vector<std::string> SpokenNarrationKeys();

}  // namespace hg
