// The string tables: every key has a caption in every locale, every message parses, the locales
// agree on the arguments, and the captions that format composed keys give each value its own text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ContentFiles.h"
#include "model/AnswerTokens.h"
#include "platform/StringFormat.h"

namespace hg::contentcheck {
namespace {

// The composed keys the scripts pass as arguments, taken from the game's own key list.
std::vector<std::string> WerewolfTeamKeys() {  // from "everyone_<team>_vote"
  std::vector<std::string> keys;
  for (const std::string& k : ScriptSpokenKeys())
    if (k.rfind("everyone_", 0) == 0 && k.size() > 14 && k.compare(k.size() - 5, 5, "_vote") == 0)
      keys.push_back(k.substr(9, k.size() - 14));
  return keys;
}

std::vector<std::string> VillageHuntKeys() {  // from the captions "everyone_find_<key>"
  std::vector<std::string> keys;
  for (const std::string& k : ScriptKeys())
    if (k.rfind("everyone_find_the_", 0) == 0 || k.rfind("everyone_find_a_", 0) == 0)
      keys.push_back(k.substr(14));
  return keys;
}

std::vector<std::string> VillageTeamKeys() {  // the spoken "the_..." keys that are no hunt key
  const std::vector<std::string> hunts = VillageHuntKeys();
  std::vector<std::string> keys;
  for (const std::string& k : ScriptSpokenKeys())
    if (k.rfind("the_", 0) == 0 && std::find(hunts.begin(), hunts.end(), k) == hunts.end())
      keys.push_back(k);
  return keys;
}

class StringTables : public ::testing::Test {
 protected:
  void SetUp() override {
    keys = ReadKeyList();
    locales = LocaleCodes();
    ASSERT_FALSE(keys.narration.empty()) << "content/strings/keys.txt has no narration keys";
    ASSERT_FALSE(locales.empty()) << "content/strings/locales.json lists no locale";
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

// locales.json is the one list of the shipped locales: English first, each once, every string
// table on disk listed (an unlisted one is never offered), and the shipped deployment enabling
// each of them in the same order.
TEST_F(StringTables, EveryShippedLanguageIsListedWithEnglishFirst) {
  EXPECT_EQ(locales.front(), "en");
  EXPECT_EQ(std::set<std::string>(locales.begin(), locales.end()).size(), locales.size())
      << "locales.json lists a code twice";
  std::set<std::string> onDisk;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "strings")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json" || name == "locales.json" ||
        name.find(".speech.") != std::string::npos)
      continue;
    onDisk.insert(entry.path().stem().string());
  }
  EXPECT_EQ(onDisk, std::set<std::string>(locales.begin(), locales.end()));
  const json deployment = ReadJson(ContentDir() / "config" / "deployment.json");
  ASSERT_TRUE(deployment.is_object() && deployment.contains("enabledLanguages") &&
              deployment["enabledLanguages"].is_array());
  EXPECT_EQ(deployment["enabledLanguages"].get<std::vector<std::string>>(), locales);
}

// The community service's seed offers every shipped language, with lists in each.
TEST_F(StringTables, TheCommunitySeedOffersEveryShippedLanguage) {
  const json seed = ReadJson(ContentDir() / "community" / "seed.json");
  ASSERT_TRUE(seed.is_object() && seed.contains("meta") && seed["meta"].contains("locales") &&
              seed.contains("lists") && seed["lists"].is_array());
  EXPECT_EQ(seed["meta"]["locales"].get<std::vector<std::string>>(), locales);
  std::set<std::string> withLists;
  for (const json& list : seed["lists"])
    if (list.is_object() && list.contains("Language") && list["Language"].is_string())
      withLists.insert(list["Language"].get<std::string>());
  for (const std::string& code : locales) EXPECT_TRUE(withLists.count(code)) << code;
}

TEST_F(StringTables, EveryKeyHasACaptionInEveryLocale) {
  for (const std::string& code : locales) {
    for (const auto* list : {&keys.narration, &keys.captions})
      for (const std::string& key : *list) {
        auto it = tables[code].find(key);
        EXPECT_TRUE(it != tables[code].end() && !it->second.empty())
            << code << ": no caption for \"" << key << "\"";
      }
  }
}

TEST_F(StringTables, TablesHoldOnlyListedKeys) {
  std::set<std::string> listed(keys.narration.begin(), keys.narration.end());
  listed.insert(keys.captions.begin(), keys.captions.end());
  EXPECT_EQ(listed.size(), keys.narration.size() + keys.captions.size())
      << "a key is listed twice (in keys.txt, or there and by the game code)";
  for (const std::string& code : locales) {
    for (const auto& [key, text] : tables[code])
      EXPECT_TRUE(listed.count(key))
          << code << ": \"" << key << "\" is neither a script key nor in keys.txt";
    for (const auto& [key, text] : speech[code])
      EXPECT_TRUE(keys.IsNarration(key)) << code << ".speech.json: \"" << key << "\" is not spoken";
  }
}

// The argument values below come from the game's key list; a family that went missing there
// would make the argument checks pass on nothing.
TEST_F(StringTables, ComposedKeyFamiliesAreThere) {
  EXPECT_EQ(WerewolfTeamKeys().size(), 4u);
  EXPECT_EQ(VillageHuntKeys().size(), 8u);
  EXPECT_GE(VillageTeamKeys().size(), 10u);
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
  const auto& reference = tables[locales[0]];
  for (const std::string& code : locales)
    for (const auto& [key, text] : reference) {
      auto it = tables[code].find(key);
      if (it == tables[code].end()) continue;  // reported by EveryKeyHasACaptionInEveryLocale
      EXPECT_EQ(ArgumentIndices(it->second), ArgumentIndices(text))
          << code << ": \"" << key << "\" uses other arguments than in " << locales[0];
    }
}

// The build speaks a caption with its placeholders removed; a spoken caption with arguments needs
// a text of its own, or the clip would say half a sentence.
TEST_F(StringTables, SpokenCaptionsWithArgumentsHaveASpeechText) {
  for (const std::string& code : locales)
    for (const std::string& key : keys.narration) {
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
  std::vector<size_t> keyArguments = {};         // arguments whose every value needs its own branch
};
const char kUnknownKey[] = "no_such_key";

std::vector<ArgumentCase> ArgumentCases() {
  const std::vector<std::string> bools = {"true", "false"};
  std::vector<ArgumentCase> cases = {
      {"werewolf_15sec_find", {WerewolfTeamKeys(), {"card", "cards"}, VillageTeamKeys()}, {0, 2}},
      {"werewolf_30sec_find", {WerewolfTeamKeys(), {"card", "cards"}, VillageTeamKeys()}, {0, 2}},
      {"werewolf_find", {WerewolfTeamKeys(), VillageTeamKeys()}, {0, 1}},
      {"werewolf_team_win_condition", {VillageTeamKeys()}, {0}},
      {"village_team_win_condition", {bools, bools, bools}},
      {"werewolf_tap", {bools}},
      {"game_next_difficulty", {{"0", "1", "2", "3"}}},
      {"game_next_difficulty", {{"Easy", "Medium", "Hard", "Ridiculous"}}},
      {"community_list_save_success", {bools}},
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
  for (const std::string& key : VillageHuntKeys())
    cases.push_back({"everyone_find_" + key, {bools}});
  // Every category of the community seed has its own name (entry 0, the "all" filter, is never
  // shown by name); an id the tables do not know shows the service's text.
  const json seed = ReadJson(ContentDir() / "community" / "seed.json");
  std::vector<std::string> categories;
  if (seed.is_object() && seed.contains("meta") && seed["meta"].contains("categories"))
    for (size_t id = 1; id < seed["meta"]["categories"].size(); ++id)
      categories.push_back(std::to_string(id));
  cases.push_back({"community_category", {categories, {"Service text"}}, {0}});
  return cases;
}

TEST_F(StringTables, ComposedArgumentsEachGetTheirOwnText) {
  const std::vector<ArgumentCase> cases = ArgumentCases();
  // Every caption the game can compose, per locale, for a reader to review the grammar.
  const std::filesystem::path artifacts =
      std::filesystem::path(HUSHGROVE_SOURCE_DIR) / "test-artifacts" / "composed-captions";
  std::filesystem::create_directories(artifacts);
  for (const std::string& code : locales) {
    std::ofstream review(artifacts / (code + ".txt"));
    for (const ArgumentCase& c : cases) {
      auto it = tables[code].find(c.key);
      if (it == tables[code].end()) continue;  // reported by EveryKeyHasACaptionInEveryLocale
      std::set<std::string> texts;
      size_t combinations = 0;
      std::vector<std::vector<std::string>> values = c.values;
      for (size_t i : c.keyArguments) values[i].push_back(kUnknownKey);
      std::vector<std::string> args(values.size());
      std::function<void(size_t)> each = [&](size_t i) {
        if (i == values.size()) {
          const std::string text = FormatMessage(it->second, args, code);
          EXPECT_EQ(text.find('{'), std::string::npos)
              << code << ": \"" << c.key << "\" -> " << text;
          texts.insert(text);
          ++combinations;
          if (std::find(args.begin(), args.end(), kUnknownKey) == args.end()) {
            review << c.key;
            for (const std::string& a : args) review << ' ' << a;
            review << "\n    " << text << "\n";
          }
          return;
        }
        for (const std::string& v : values[i]) {
          args[i] = v;
          each(i + 1);
        }
      };
      each(0);
      EXPECT_EQ(texts.size(), combinations)
          << code << ": \"" << c.key << "\" shows the same text for different arguments"
          << " (or a key falls back to the \"other\" branch)";
    }
  }
}

TEST_F(StringTables, DifficultyNamesMatchTheirNumbers) {
  const char* names[] = {"Easy", "Medium", "Hard", "Ridiculous"};
  for (const char* key : {"game_next_difficulty"})
    for (const std::string& code : locales)
      for (int d = 0; d < 4; ++d)
        EXPECT_EQ(FormatMessage(tables[code][key], {std::to_string(d)}),
                  FormatMessage(tables[code][key], {names[d]}))
            << key << " " << code << " " << names[d];
}

// Every label a screen layout binds to the string table, and every image it shows.
void CollectLayoutKeys(const json& node, std::set<std::string>* keys,
                       std::set<std::string>* images) {
  if (node.is_object()) {
    if (node.contains("key") && node["key"].is_string())
      keys->insert(node["key"].get<std::string>());
    if (node.contains("sprite") && node["sprite"].is_string())
      images->insert(node["sprite"].get<std::string>());
    for (auto it = node.begin(); it != node.end(); ++it)
      CollectLayoutKeys(it.value(), keys, images);
  } else if (node.is_array()) {
    for (const json& child : node) CollectLayoutKeys(child, keys, images);
  }
}

// The kinds of answer token are the content's: each is named by a caption in every locale.
TEST_F(StringTables, EveryKindOfAnswerTokenHasACaptionInEveryLocale) {
  std::string text, error;
  ASSERT_TRUE(ReadFile(ContentDir() / kAnswerTokensPath, &text)) << kAnswerTokensPath;
  std::vector<TokenKind> kinds;
  ASSERT_TRUE(ParseTokenKinds(text, &kinds, &error)) << kAnswerTokensPath << ": " << error;
  for (const TokenKind& kind : kinds)
    for (const std::string& code : locales)
      EXPECT_TRUE(tables[code].count(kind.key))
          << code << ": the answer token " << kind.key << " has no caption";
}

TEST_F(StringTables, EveryLayoutKeyHasACaptionInEveryLocaleAndItsImagesExist) {
  const std::filesystem::path dir = ContentDir() / "layouts";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no layouts yet";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const json layout = ReadJson(entry.path());
    ASSERT_FALSE(layout.is_discarded()) << entry.path();
    std::set<std::string> layoutKeys, images;
    CollectLayoutKeys(layout, &layoutKeys, &images);
    for (const std::string& image : images)
      EXPECT_TRUE(std::filesystem::exists(ContentDir() / image))
          << entry.path().filename().string() << " shows " << image << ", which does not exist";
    for (const std::string& code : locales)
      for (const std::string& key : layoutKeys)
        EXPECT_TRUE(tables[code].count(key)) << code << ": " << entry.path().filename().string()
                                             << " binds \"" << key << "\", which has no caption";
  }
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
    ASSERT_TRUE(fragments.contains(category) && fragments[category].is_array()) << category;
    EXPECT_FALSE(fragments[category].empty()) << category;
  }
  EXPECT_GE(fragments["narrator"].size(), 4u);
  for (auto it = fragments.begin(); it != fragments.end(); ++it)
    for (const json& key : it.value())
      EXPECT_TRUE(key.is_string() && keys.IsNarration(key.get<std::string>()))
          << it.key() << ": " << key.dump();
}

}  // namespace
}  // namespace hg::contentcheck
