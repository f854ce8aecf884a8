// The string tables: every key has a caption in every locale, every message parses, the locales
// agree on the arguments, and the captions that format composed keys give each value its own text.
#include <gtest/gtest.h>

#include <functional>

#include "ContentFiles.h"
#include "platform/StringFormat.h"

namespace hg::contentcheck {
namespace {

// The keys the night and day scripts compose at run time. (Until the game scene offers its own
// list of script keys, the content check spells the composition out here.)
std::vector<std::string> WerewolfTeamKeys() {
  // Singular and plural, each with and without the Doppelganger suffix. The same strings serve as
  // parts of narration keys and as argument values in ArgumentCases, so a change here affects
  // both.
  return {"werewolf", "werewolves", "werewolf_dopp", "werewolves_dopp"};
}

std::vector<std::string> VillageTeamKeys() {
  const char* tags[] = {"seer", "app", "fortune", "dopp"};
  std::vector<std::string> keys;
  // Each mask from 1 to 15 is one non-empty subset of the four tags; 0 is left out because it
  // would give a bare "the". Mask 5 has bits 0 and 2 set and gives "the_seer_fortune". Tags are
  // appended in array order, so "the_app_seer" is never produced, and reordering the array would
  // change the keys.
  for (int mask = 1; mask < 16; ++mask) {
    std::string key = "the";
    for (int i = 0; i < 4; ++i)
      if (mask & (1 << i)) key += std::string("_") + tags[i];
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> VillageHuntKeys() {
  // Two articles, with or without the minion, with or without the Doppelganger, make eight keys,
  // from "a_werewolf" to "the_werewolf_minion_dopp". The minion part comes before the Doppelganger
  // part.
  std::vector<std::string> keys;
  for (const char* a : {"a_werewolf", "the_werewolf"})
    for (const char* m : {"", "_minion"})
      for (const char* d : {"", "_dopp"}) keys.push_back(std::string(a) + m + d);
  return keys;
}

std::vector<std::string> ComposedNarrationKeys() {
  std::vector<std::string> keys;
  // The numbered sayings count from 1, and both ends of each range are included: adding a saying
  // means raising the bound here as well as listing its key.
  for (int i = 1; i <= 30; ++i) keys.push_back("everyone_wordnote" + std::to_string(i));
  for (int i = 1; i <= 32; ++i) keys.push_back("everyone_congrats" + std::to_string(i));
  for (int i = 1; i <= 32; ++i) keys.push_back("everyone_fail" + std::to_string(i));
  for (const char* w : {"werewolf", "werewolves"}) {
    for (const char* s : {"_wake", "_hurry", "_close", "_thumb", "_thumbaway"})
      keys.push_back(std::string(w) + s);
  }
  // The thumb keys come in pairs, and the second is made by appending "away" without an
  // underscore: "seer_thumb" and "seer_thumbaway".
  for (const char* t : {"app_seer_fortune_thumb", "seer_fortune_thumb", "seer_app_thumb",
                        "app_fortune_thumb", "seer_thumb", "fortune_thumb", "app_thumb"}) {
    keys.push_back(t);
    keys.push_back(std::string(t) + "away");
  }
  for (const char* t : {"30sec", "1min", "1min30sec", "2min", "2min30sec", "3min", "3min30sec",
                        "4min", "4min30sec", "5min", "6min", "7min", "8min", "9min", "10min"})
    keys.push_back(std::string("everyone_") + t);
  // Each of the four team forms yields a find key and a vote key, such as "werewolves_dopp_find"
  // and "everyone_werewolves_dopp_vote".
  for (const std::string& w : WerewolfTeamKeys()) {
    keys.push_back(w + "_find");
    keys.push_back("everyone_" + w + "_vote");
  }
  for (const char* k : {"cardfaceup", "cardsfaceup", "15sec_tofind", "30sec_tofind"})
    keys.push_back(k);
  for (const std::string& v : VillageTeamKeys()) keys.push_back(v);
  for (const std::string& v : VillageHuntKeys()) keys.push_back(v);
  return keys;
}

// Loads the key list and, for each locale code, its caption table and its speech table. GoogleTest
// builds a new fixture for each test, so a test that adds entries to the maps by indexing them
// does not affect the others.
class StringTables : public ::testing::Test {
 protected:
  void SetUp() override {
    keys = ReadKeyList();
    locales = LocaleCodes();
    ASSERT_FALSE(keys.narration.empty()) << "content/strings/keys.txt has no narration keys";
    ASSERT_FALSE(locales.empty()) << "content/strings/locales.json lists no locale";
    // A locale must have captions, but an empty speech table is accepted here;
    // SpokenCaptionsWithArgumentsHaveASpeechText decides which speech entries are required.
    for (const std::string& code : locales) {
      tables[code] = StringTable(code + ".json");
      speech[code] = StringTable(code + ".speech.json");
      ASSERT_FALSE(tables[code].empty()) << "no string table for " << code;
    }
  }
  KeyList keys;
  std::vector<std::string> locales;
  std::map<std::string, std::map<std::string, std::string>> tables, speech;
};

TEST_F(StringTables, EnglishAndGermanAreShipped) {
  // Fatal, so that the two index reads below stay in range. The order matters too:
  // LocalesUseTheSameArguments takes locales[0] as its reference.
  ASSERT_GE(locales.size(), 2u);
  EXPECT_EQ(locales[0], "en");
  EXPECT_EQ(locales[1], "de");
}

TEST_F(StringTables, EveryKeyHasACaptionInEveryLocale) {
  for (const std::string& code : locales) {
    for (const auto* list : {&keys.narration, &keys.captions})
      for (const std::string& key : *list) {
        // Uses find rather than indexing, because indexing would insert an empty caption and hide
        // the difference between a missing key and a present one. An empty caption counts as
        // missing.
        auto it = tables[code].find(key);
        EXPECT_TRUE(it != tables[code].end() && !it->second.empty())
            << code << ": no caption for \"" << key << "\"";
      }
  }
}

TEST_F(StringTables, TablesHoldOnlyListedKeys) {
  std::set<std::string> listed(keys.narration.begin(), keys.narration.end());
  listed.insert(keys.captions.begin(), keys.captions.end());
  // The sizes match only if no key is repeated within a section or across both. With 3 narration
  // keys and 2 captions sharing one key, the set holds 4 entries instead of 5.
  EXPECT_EQ(listed.size(), keys.narration.size() + keys.captions.size())
      << "a key is listed twice in keys.txt";
  for (const std::string& code : locales) {
    for (const auto& [key, text] : tables[code])
      EXPECT_TRUE(listed.count(key)) << code << ": \"" << key << "\" is not in keys.txt";
    // Stricter than for captions: a speech text is accepted only for a narration key, not for one
    // that is merely shown.
    for (const auto& [key, text] : speech[code])
      EXPECT_TRUE(keys.IsNarration(key)) << code << ".speech.json: \"" << key << "\" is not spoken";
  }
}

TEST_F(StringTables, ComposedKeysAreListedAsNarration) {
  // A composed key that is absent from the list would also escape NarrationPack's clip check,
  // which walks only the listed narration keys.
  for (const std::string& key : ComposedNarrationKeys())
    EXPECT_TRUE(keys.IsNarration(key))
        << "\"" << key << "\" is composed by a script but not listed";
}

TEST_F(StringTables, EveryMessageParses) {
  for (const std::string& code : locales)
    for (const auto* table : {&tables[code], &speech[code]})
      for (const auto& [key, text] : *table) {
        std::string error;
        EXPECT_TRUE(ValidateMessage(text, &error)) << code << ": \"" << key << "\": " << error;
      }
}

TEST_F(StringTables, LocalesUseTheSameArguments) {
  // Only the first locale's keys are walked. A key that exists in another locale alone is left to
  // TablesHoldOnlyListedKeys.
  const auto& reference = tables[locales[0]];
  for (const std::string& code : locales)
    for (const auto& [key, text] : reference) {
      auto it = tables[code].find(key);
      if (it == tables[code].end()) continue;  // reported by EveryKeyHasACaptionInEveryLocale
      // Compares which arguments occur, not the wording around them, so a translation may phrase
      // the sentence freely but must neither drop an argument nor add one.
      EXPECT_EQ(ArgumentIndices(it->second), ArgumentIndices(text))
          << code << ": \"" << key << "\" uses other arguments than in " << locales[0];
    }
}

// The build speaks a caption with its placeholders removed; a spoken caption with arguments needs
// a text of its own, or the clip would say half a sentence.
TEST_F(StringTables, SpokenCaptionsWithArgumentsHaveASpeechText) {
  for (const std::string& code : locales)
    for (const std::string& key : keys.narration) {
      // Indexing gives a missing caption an empty entry in this test's own tables; its absence is
      // reported by EveryKeyHasACaptionInEveryLocale.
      const std::string& caption = tables[code][key];
      if (ArgumentIndices(caption).empty()) continue;
      EXPECT_TRUE(speech[code].count(key))
          << code << ": \"" << key << "\" is spoken and has arguments but no speech text";
    }
}

// A caption that formats composed keys, bools or numbers: every combination of the values the
// scripts pass must format completely and differently from every other combination. For a key
// argument, a key the caption does not know must give yet another text, so a key that fell back
// to the "other" branch is caught.
struct ArgumentCase {
  std::string key;
  std::vector<std::vector<std::string>> values;  // per argument, the values it can take
  // Holds indices into values. The default lets a case whose arguments are only bools or numbers
  // leave the member out.
  std::vector<size_t> keyArguments = {};         // arguments whose every value needs its own branch
};
// Must stay a string that no caption has a branch for, because its text stands for the "other"
// branch in the comparison below.
const char kUnknownKey[] = "no_such_key";

std::vector<ArgumentCase> ArgumentCases() {
  const std::vector<std::string> bools = {"true", "false"};
  // Each row is expanded to the full product of its value lists. werewolf_15sec_find has 4 x 2 x
  // 15 = 120 combinations, and 5 x 2 x 16 = 160 once the unknown key joins both key arguments.
  // Values that are meant to give the same text must sit in separate rows: "0" and "Easy" both
  // name the first difficulty, so DifficultyButton has one row for numbers and one for names.
  std::vector<ArgumentCase> cases = {
      {"werewolf_15sec_find", {WerewolfTeamKeys(), {"card", "cards"}, VillageTeamKeys()}, {0, 2}},
      {"werewolf_30sec_find", {WerewolfTeamKeys(), {"card", "cards"}, VillageTeamKeys()}, {0, 2}},
      {"werewolf_find", {WerewolfTeamKeys(), VillageTeamKeys()}, {0, 1}},
      {"werewolf_team_win_condition", {VillageTeamKeys()}, {0}},
      {"village_team_win_condition", {bools, bools, bools}},
      {"werewolf_tap", {bools}},
      {"DifficultyButton", {{"0", "1", "2", "3"}}},
      {"DifficultyButton", {{"Easy", "Medium", "Hard", "Ridiculous"}}},
      {"everyone_guesstime",
       {{"30", "60", "90", "120", "150", "180", "210", "240", "270", "300", "360", "420", "480",
         "540", "600"}}},
      {"audio_narration", {bools}},
      {"audio_background", {{"0", "1", "7", "12"}}},
      {"main_game_timer", {{"true"}, {"4", "5"}, {"2"}, {"0"}, {"false"}}},
      {"main_game_timer", {{"true"}, {"2"}, {"1"}, {"0", "3"}, {"true"}}},
      {"main_play", {bools}},
      {"timers_game_timer", {{"4", "5"}, {"2"}, {"3"}, {"false"}}},
      {"mayorchoice_number_of_words", {{"0", "1", "5"}}},
  };
  // The hunt key is part of the message key here, not an argument, so each of the eight forms gets
  // a case of its own.
  for (const std::string& key : VillageHuntKeys())
    cases.push_back({"everyone_find_" + key, {bools}});
  return cases;
}

TEST_F(StringTables, ComposedArgumentsEachGetTheirOwnText) {
  for (const std::string& code : locales)
    for (const ArgumentCase& c : ArgumentCases()) {
      auto it = tables[code].find(c.key);
      if (it == tables[code].end()) continue;  // reported by EveryKeyHasACaptionInEveryLocale
      std::set<std::string> texts;
      size_t combinations = 0;
      // A copy, since the case is const and the unknown key is added to its key arguments.
      std::vector<std::vector<std::string>> values = c.values;
      for (size_t i : c.keyArguments) values[i].push_back(kUnknownKey);
      std::vector<std::string> args(values.size());
      // Walks the product depth first: call i writes each value of argument i into the shared args
      // and recurses, and the call past the last argument formats the message. It is a
      // std::function because the lambda has to call itself by name.
      std::function<void(size_t)> each = [&](size_t i) {
        if (i == values.size()) {
          const std::string text = FormatMessage(it->second, args);
          // A brace left in the result means that a placeholder or branch was not resolved.
          EXPECT_EQ(text.find('{'), std::string::npos)
              << code << ": \"" << c.key << "\" -> " << text;
          texts.insert(text);
          ++combinations;
          return;
        }
        for (const std::string& v : values[i]) {
          args[i] = v;
          each(i + 1);
        }
      };
      each(0);
      // Two combinations with equal text collapse in the set. Three bools give 8 combinations and
      // need 8 texts; if "the_seer" had no branch of its own, it would read like no_such_key and
      // the set would come up short.
      EXPECT_EQ(texts.size(), combinations)
          << code << ": \"" << c.key << "\" shows the same text for different arguments"
          << " (or a key falls back to the \"other\" branch)";
    }
}

TEST_F(StringTables, DifficultyNamesMatchTheirNumbers) {
  // The order ties each name to its number: index 2 is "Hard", so the arguments "2" and "Hard"
  // must produce the same caption in each locale.
  const char* names[] = {"Easy", "Medium", "Hard", "Ridiculous"};
  for (const std::string& code : locales)
    for (int d = 0; d < 4; ++d)
      EXPECT_EQ(FormatMessage(tables[code]["DifficultyButton"], {std::to_string(d)}),
                FormatMessage(tables[code]["DifficultyButton"], {names[d]}))
          << code << " " << names[d];
}

TEST(HelpAndEasterEgg, HelpTextExistsForEveryLocale) {
  for (const std::string& code : LocaleCodes()) {
    std::string text;
    ASSERT_TRUE(ReadFile(ContentDir() / "help" / (code + ".txt"), &text)) << code;
    EXPECT_GT(text.size(), 500u) << code << ": help text is too short to explain the game";
  }
}

TEST(HelpAndEasterEgg, FragmentsAreSpokenKeys) {
  const KeyList keys = ReadKeyList();
  const json fragments = ReadJson(ContentDir() / "easteregg" / "fragments.json");
  ASSERT_TRUE(fragments.is_object());
  for (const char* category : {"narrator", "characteristics", "color", "clothes", "look", "wait"}) {
    // Fatal, because the next line reads the category from a const json object, where indexing a
    // missing key is not allowed.
    ASSERT_TRUE(fragments.contains(category) && fragments[category].is_array()) << category;
    EXPECT_FALSE(fragments[category].empty()) << category;
  }
  EXPECT_GE(fragments["narrator"].size(), 4u);
  // Walks the categories that the file really has, so one beyond the six required above is checked
  // as well. The is_string test comes first, because get<std::string>() throws on another type.
  for (auto it = fragments.begin(); it != fragments.end(); ++it)
    for (const json& key : it.value())
      EXPECT_TRUE(key.is_string() && keys.IsNarration(key.get<std::string>()))
          << it.key() << ": " << key.dump();
}

}  // namespace
}  // namespace hg::contentcheck
