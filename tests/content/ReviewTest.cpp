// One whole game of each edition per locale, played by the simulator, with every caption composed
// by the app's formatter from that locale's table and every clip's spoken text: written to
// test-artifacts/review/<code>.md for a reader of the language. Each caption must be complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ContentFiles.h"
#include "SimRunner.h"
#include "platform/StringFormat.h"

namespace hg::contentcheck {
namespace {

// Builds one scenario per edition as JSON text, runs it through the simulator and turns the
// resulting events into a Markdown page per locale. Games supplies the scenarios for a locale; the
// test parses one, collects the lines the runner reports as JSON events, and walks them in order
// once the run has ended. Caption events are looked up in the locale's table and composed with
// their arguments, while narration events are written as plain text. A missing caption key or a
// failed run ends the test, but an incompletely composed caption is still written, so the reader
// can see it on the page.
struct EditionGame {
  const char* edition;
  const char* story;  // what happens, for the reader
  std::string scenario;
};

// The games: each edition once, both hunts, one and several werewolves, speed words.
std::vector<EditionGame> Games(const std::string& code) {
  // Spliced into the settings object of each scenario, so it has neither a leading comma nor a
  // closing brace; the text around it must supply both. The locale code goes in unescaped and must
  // not hold quotes or backslashes.
  const std::string common = R"("languageCode": ")" + code +
                             R"(", "gameTimer": 1, "randomWordNotes": 100, "randomCongrats": 100,
                             "randomFail": 100)";
  // In each scenario the role list is as long as playerCount, and the role the Mayor taps is one
  // of those listed; keep both in step when changing a game. The last game has no DayState action,
  // which is how its day comes to run out.
  return {
      {"Classic", "Five players, one werewolf; the word is guessed and the werewolf hunts.",
       R"({"settings": {"edition": 0, "playerCount": 5, )" + common + R"(},
           "roles": ["Werewolf", "Minion", "Seer", "Mason", "Mason"],
           "actions": {"MayorState": {"tap": "Mason", "pick": 0},
                       "DayState": {"press": "Correct", "after": 20},
                       "vote": {"press": "VoteNow", "after": 3}}})"},
      {"Base", "Six players, two werewolves; nobody guesses the word and the village hunts.",
       R"({"settings": {"edition": 1, "playerCount": 6, )" + common + R"(},
           "roles": ["Werewolf", "Werewolf", "Seer", "Apprentice", "Beholder", "MaleVillager"],
           "actions": {"MayorState": {"tap": "Seer", "pick": 0},
                       "DayState": {"press": "OutOfTokens", "after": 20},
                       "vote": {"press": "VoteNow", "after": 3}}})"},
      {"Deluxe", "Five players with speed words, one werewolf; the word is guessed.",
       R"({"settings": {"edition": 2, "playerCount": 5, "speedwordsEnabled": true, )" + common +
           R"(}, "roles": ["Werewolf", "Seer", "FortuneTeller", "Beholder", "FemaleVillager"],
           "actions": {"MayorState": {"tap": "FemaleVillager", "pick": 0},
                       "WerewolfState": {"letter": 0, "confirm": true},
                       "DayState": {"press": "Correct", "after": 10},
                       "vote": {"press": "VoteNow", "after": 3}}})"},
      {"Pellacorn", "Five players, two werewolves; the day runs out and the village hunts.",
       R"({"settings": {"edition": 3, "playerCount": 5, )" + common + R"(},
           "roles": ["Werewolf", "Werewolf", "Seer", "FortuneTeller", "MaleVillager"],
           "actions": {"MayorState": {"tap": "MaleVillager", "pick": 0},
                       "vote": {"press": "VoteNow", "after": 3}}})"},
  };
}

TEST(Review, EveryEditionsGameComposesCompletelyAndIsWrittenForAReader) {
  // Rooted in the source directory, so the pages land in the same place whatever directory the
  // test is started from.
  const std::filesystem::path dir =
      std::filesystem::path(HUSHGROVE_SOURCE_DIR) / "test-artifacts" / "review";
  // Must come before the pages are opened, because an ofstream does not create missing
  // directories. A directory that already exists is no error.
  std::filesystem::create_directories(dir);
  for (const std::string& code : LocaleCodes()) {
    const auto captions = StringTable(code + ".json");
    const auto speech = StringTable(code + ".speech.json");
    // Opening truncates, so a new run replaces the page of the last one.
    std::ofstream md(dir / (code + ".md"));
    md << "# Composed captions and spoken texts: " << code << "\n\n"
       << "One game of each edition as the simulator plays it. \"shown\" lines are captions as "
          "the screen composes them, \"spoken\" lines the text of each narration clip.\n";
    for (const EditionGame& game : Games(code)) {
      sim::Scenario scenario;
      std::string error;
      // A failed ASSERT returns from the whole test, so the remaining editions and locales are not
      // played.
      ASSERT_TRUE(sim::ParseScenario(game.scenario, &scenario, &error)) << error;
      std::vector<json> events;
      sim::SimOptions options;
      options.clipSeconds = 0.5f;
      options.frameSeconds = 0.1f;
      // The callback appends to events by reference, so events is declared before the runner. With
      // exceptions turned off, a line that is not JSON becomes a discarded value, which the
      // is_object test below skips.
      sim::SimRunner runner(scenario, options, [&](const std::string& line) {
        events.push_back(json::parse(line, nullptr, false));
      });
      ASSERT_EQ(runner.Run(&error), 0) << code << " " << game.edition << ": " << error;
      md << "\n## " << game.edition << "\n\n" << game.story << "\n\n";
      size_t shown = 0;
      for (const json& e : events) {
        if (!e.is_object() || !e.contains("ev")) continue;
        const std::string kind = e["ev"];
        if (kind == "caption") {
          const std::string key = e["key"];
          std::vector<std::string> args;
          for (const json& a : e["args"]) args.push_back(a.get<std::string>());
          auto it = captions.find(key);
          ASSERT_NE(it, captions.end()) << code << " " << game.edition << ": no caption " << key;
          const std::string text = FormatMessage(it->second, args, code);
          // An opening brace left in the text means that an argument or a plural pattern was not
          // composed.
          EXPECT_EQ(text.find('{'), std::string::npos)
              << code << " " << game.edition << ": " << key << " -> " << text;
          md << "- shown (" << e["slot"].get<std::string>() << ", `" << key << "`): " << text
             << "\n";
          ++shown;
        } else if (kind == "narration") {
          const std::string key = e["key"];
          auto s = speech.find(key);
          auto c = captions.find(key);
          // The speech table wins over the caption table, whose text is used here as stored,
          // without composing arguments. A key found in neither is marked on the page and does not
          // fail the test.
          const std::string text = s != speech.end()     ? s->second
                                   : c != captions.end() ? c->second
                                                         : "(no text)";
          md << "- spoken (`" << key << "`): " << text << "\n";
        }
      }
      // Counts captions alone, not narration: a game needs at least six to pass.
      EXPECT_GT(shown, 5u) << code << " " << game.edition << ": the game showed almost nothing";
    }
  }
}

}  // namespace
}  // namespace hg::contentcheck
