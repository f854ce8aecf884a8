// Settings: setter rules, edition and language effects, events and the stored form.
#include <gtest/gtest.h>

#include <functional>

#include "SettingsRecords.h"
#include "backends/headless/HeadlessApp.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"

namespace hg {
namespace {

// Drives Settings records through setters, events, stored text and preferences, and compares what
// comes out with expected values. A record starts with its defaults, among them the Base edition,
// and is then changed by setters, or by direct field writes where a test wants values the setters
// would alter. Tables pair an input with lambdas or an expected result, and a loop runs each row
// on a fresh record. Whole records are compared through Serialize(), so those comparisons lean on
// the test that pins the exact text. Tests of the log or of loading create a HeadlessApp, which
// holds both the log and the in-memory preferences.
struct SetterCase {
  const char* what;
  std::function<void(Settings&)> set;
  std::function<int(const Settings&)> read;
  int expected;
};

TEST(SettingsTest, SettersClampAndWrap) {
  // Choices wrap round while amounts clamp: 6 words becomes 0 and -1 becomes 5, but a timer of 11
  // becomes 10. Word choice clamps although it is an enumeration, so 3 gives 2. The player count
  // has its own rule: above the edition's maximum it goes to the minimum, while 1 player in Base
  // stays 1.
  const SetterCase cases[] = {
      {"difficulty past Ridiculous", [](Settings& s) { s.SetDifficulty(4); },
       [](const Settings& s) { return static_cast<int>(s.difficulty); }, 0},
      {"words 6", [](Settings& s) { s.SetNumberOfWords(6); },
       [](const Settings& s) { return s.numberOfWords; }, 0},
      {"words -1", [](Settings& s) { s.SetNumberOfWords(-1); },
       [](const Settings& s) { return s.numberOfWords; }, 5},
      {"background 13", [](Settings& s) { s.SetBackgroundAudio(13); },
       [](const Settings& s) { return s.backgroundAudio; }, 0},
      {"background 12", [](Settings& s) { s.SetBackgroundAudio(12); },
       [](const Settings& s) { return s.backgroundAudio; }, 12},
      {"music 2", [](Settings& s) { s.SetDaytimeMusic(2); },
       [](const Settings& s) { return s.daytimeMusic; }, 0},
      {"narration volume 0", [](Settings& s) { s.SetNarrationVolume(0); },
       [](const Settings& s) { return s.narrationVolume; }, 1},
      {"timer 11", [](Settings& s) { s.SetGameTimer(11); },
       [](const Settings& s) { return s.gameTimer; }, 10},
      {"role timer 31", [](Settings& s) { s.SetRoleTimer(31); },
       [](const Settings& s) { return s.roleTimer; }, 30},
      {"word notes 101", [](Settings& s) { s.SetRandomWordNotes(101); },
       [](const Settings& s) { return s.randomWordNotes; }, 100},
      {"word choice 3", [](Settings& s) { s.SetWordChoice(3); },
       [](const Settings& s) { return static_cast<int>(s.wordChoice); }, 2},
      {"letters 0", [](Settings& s) { s.SetFortuneTellerLetters(0); },
       [](const Settings& s) { return s.fortuneTellerLetters; }, 1},
      {"Base 11 players", [](Settings& s) { s.SetPlayerCount(11); },
       [](const Settings& s) { return s.playerCount; }, 4},
      {"Base 1 player", [](Settings& s) { s.SetPlayerCount(1); },
       [](const Settings& s) { return s.playerCount; }, 1},
      {"Classic 11 players",
       [](Settings& s) {
         // The edition has to come first, because it sets the limit for the count. In Base the
         // same 11 would have become 4.
         s.SetEdition(Edition::Classic);
         s.SetPlayerCount(11);
       },
       [](const Settings& s) { return s.playerCount; }, 11},
      {"Classic 12 players",
       [](Settings& s) {
         // Classic ends at 11, so 12 starts again at the minimum of 4.
         s.SetEdition(Edition::Classic);
         s.SetPlayerCount(12);
       },
       [](const Settings& s) { return s.playerCount; }, 4},
      {"Deluxe 21 players",
       [](Settings& s) {
         // Deluxe has a lower minimum than Base, so a count past its end wraps to 2, not 4.
         s.SetEdition(Edition::Deluxe);
         s.SetPlayerCount(21);
       },
       [](const Settings& s) { return s.playerCount; }, 2},
      {"Deluxe 2 to Base",
       [](Settings& s) {
         // An edition change fits the existing count to the new range: 2 is allowed in Deluxe and
         // is raised to 4 on the way to Base.
         s.SetEdition(Edition::Deluxe);
         s.SetPlayerCount(2);
         s.SetEdition(Edition::Base);
       },
       [](const Settings& s) { return s.playerCount; }, 4},
      {"Base 10 to Deluxe",
       [](Settings& s) {
         s.SetPlayerCount(10);
         s.SetEdition(Edition::Deluxe);
       },
       [](const Settings& s) { return s.playerCount; }, 10},
      {"Pellacorn keeps 15",
       [](Settings& s) {
         // The count must be set while Deluxe is active, since Base would turn 15 into 4. Moving
         // on to Pellacorn then leaves it alone.
         s.SetEdition(Edition::Deluxe);
         s.SetPlayerCount(15);
         s.SetEdition(Edition::Pellacorn);
       },
       [](const Settings& s) { return s.playerCount; }, 15},
  };
  for (const SetterCase& c : cases) {
    // A new record for each row keeps the edition and count of one case from changing the limits
    // of the next.
    Settings s;
    c.set(s);
    EXPECT_EQ(c.read(s), c.expected) << c.what;
  }
}

// A range that left out its own default would make a fresh record hold a value no setter keeps.
TEST(SettingsTest, EveryNumberOptionButTheCountHasARangeHoldingItsDefault) {
  const GameOptions defaults;
  // The visitor is called with a differently typed descriptor per field, hence the generic lambda.
  // The default is read through the descriptor's member pointer, so a newly listed number field is
  // checked without editing this test.
  ForEachSettingsField([&](const auto& field) {
    using Type = typename std::decay_t<decltype(field)>::Type;
    // The test must be made at compile time, because the cast to int below would not compile for
    // text and list fields. Truth values are neither int nor enumeration and are skipped too.
    if constexpr (std::is_same_v<Type, int> || std::is_enum_v<Type>) {
      const int value = static_cast<int>(defaults.*field.member);
      // The count has no fixed range to declare, since its limits depend on the edition: 4 to 10
      // in Base, but from 2 in Deluxe.
      if (std::string(field.name) == "playerCount") {
        EXPECT_EQ(field.range.rule, OutOfRange::None);
      } else {
        EXPECT_NE(field.range.rule, OutOfRange::None) << field.name;
        EXPECT_TRUE(field.range.Contains(value)) << field.name;
      }
    }
  });
}

TEST(SettingsTest, SpeedWordsHalveTheDayOnlyInDeluxe) {
  Settings s;
  s.SetGameTimer(5);
  s.SetSpeedwordsEnabled(true);
  // The wish is remembered but has no effect in Base. It takes effect below once the edition is
  // Deluxe, without being set again.
  EXPECT_FALSE(s.SpeedwordsEnabled());
  EXPECT_EQ(s.GameTimer(), 5);
  EXPECT_EQ(s.GameTimerMinutes(), 2);
  EXPECT_EQ(s.GameTimerSeconds(), 3);
  int timerEvents = 0;
  // Added after the timer was set, so the counter covers the edition change alone.
  s.onGameTimerChanged.Add([&] { ++timerEvents; });
  s.SetEdition(Edition::Deluxe);
  // The stored timer is untouched by the edition, yet its effective value drops, so listeners must
  // be told.
  EXPECT_EQ(timerEvents, 1);
  EXPECT_TRUE(s.SpeedwordsEnabled());
  // Halving drops the remainder: 5 gives 2. GameTimerSettings() still returns the chosen 5, which
  // is what comes back into force when speed words no longer apply.
  EXPECT_EQ(s.GameTimer(), 2);
  EXPECT_EQ(s.GameTimerMinutes(), 1);
  EXPECT_EQ(s.GameTimerSeconds(), 3);
  EXPECT_EQ(s.GameTimerSettings(), 5);
}

TEST(SettingsTest, EditionRaisesPlayerCountBeforeEdition) {
  Settings s;
  std::vector<std::string> order;
  s.onPlayerCountChanged.Add([&] { order.push_back("count"); });
  s.onEditionChanged.Add([&] { order.push_back("edition"); });
  s.onSpeedwordsEnabledChanged.Add([&] { order.push_back("speed"); });
  s.SetEdition(Edition::Deluxe);
  // Comparing the whole list checks the order and also that nothing fires twice. All three events
  // come although speed words are off and the count of 4 needs no change, so a listener cannot
  // take an event as proof of a new value.
  EXPECT_EQ(order, (std::vector<std::string>{"speed", "count", "edition"}));
}

TEST(SettingsTest, LanguageChangeResetsListsAndLeavesNonBaseEditions) {
  HeadlessApp app;
  Settings s;
  s.SetEdition(Edition::Deluxe);
  // 14 lies above Base's maximum, so the forced switch has to adjust it. It is clamped to 10 here,
  // whereas SetPlayerCount would have wrapped it to 4.
  s.SetPlayerCount(14);
  s.enabledBuiltinLists = {"Something"};
  int languageEvents = 0;
  s.onLanguageCodeChanged.Add([&] { ++languageEvents; });
  s.SetLanguageCode("de", {});
  EXPECT_EQ(languageEvents, 1);
  EXPECT_EQ(s.edition, Edition::Base);
  EXPECT_EQ(s.playerCount, 10);                // clamped to Base's 4..10
  EXPECT_TRUE(s.enabledBuiltinLists.empty());  // no built-in lists given: none to add
  EXPECT_TRUE(app.LogContains("languageCode is de; switching to Base edition"));
  // Setting the current language again must do nothing, or the player's lists would be reset and
  // listeners called without a change.
  s.SetLanguageCode("de", {});
  EXPECT_EQ(languageEvents, 1);
}

TEST(SettingsTest, LettersResetTheLossesInARow) {
  Settings s;
  Session session;
  // The record holds a plain pointer to the session, which must stay alive while the letter and
  // loss methods are used.
  s.session = &session;
  session.lossesInARow = 3;
  // One letter by default plus three losses in a row gives 4, as the automatic increase is on by
  // default.
  EXPECT_EQ(s.LettersNextGame(), 4);
  int letterEvents = 0;
  s.onLettersNextGameChanged.Add([&] { ++letterEvents; });
  // Choosing a number by hand starts the increase afresh: 2 letters plus 0 losses gives 2. Both
  // parts change, but listeners hear of it once.
  s.SetFortuneTellerLetters(2);
  EXPECT_EQ(s.LossesInARow(), 0);
  EXPECT_EQ(s.LettersNextGame(), 2);
  EXPECT_EQ(letterEvents, 1);
}

TEST(SettingsTest, ToggleTwiceRestoresTheListAndRaisesTrueThenFalse) {
  Settings s;
  BuiltinListData list;
  list.listName = "Animals";
  std::vector<bool> seen;
  // Listeners receive the list's name and its new state, so they need not query the record.
  s.onEnabledBuiltinListsChanged.Add([&](const std::string& n, bool on) {
    EXPECT_EQ(n, "Animals");
    seen.push_back(on);
  });
  s.ToggleBuiltinList(list);
  EXPECT_TRUE(s.IsBuiltinListEnabled(list));
  s.ToggleBuiltinList(list);
  EXPECT_FALSE(s.IsBuiltinListEnabled(list));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(SettingsTest, StoredFormRoundTripsInDeclarationOrder) {
  HeadlessApp app;
  Settings s;
  s.SetEdition(Edition::Classic);
  s.SetRoleTimer(12);
  s.enabledCustomLists = {"Animals-2"};
  s.selectedRoles = {0, 3, 3};
  // English keeps the Classic edition, unlike German in the test above; the check for edition 0
  // below relies on that.
  s.SetLanguageCode("en", {});
  const std::string text = s.Serialize();
  EXPECT_EQ(text.find("{\"edition\":0,\"playerCount\":"), 0u);
  EXPECT_LT(text.find("selectedRoles"), text.find("languageCode"));
  Settings back;
  ASSERT_TRUE(Settings::Deserialize(text, &back));
  // Comparing texts covers each stored field at once, including the repeated role in
  // selectedRoles, which must not be merged.
  EXPECT_EQ(back.Serialize(), text);
}

// The stored text is what earlier versions wrote and read: member names, their order and the
// number forms must never change.
constexpr const char* kDefaultStoredText =
    R"({"edition":1,"playerCount":4,"difficulty":0,"narrationEnabled":true,"narrationVolume":10,)"
    R"("backgroundAudio":1,"daytimeMusic":1,"backgroundAudioVolume":5,"daytimeMusicVolume":5,)"
    R"("gameTimerEnabled":true,"gameTimer":4,"oneMinWarningEnabled":true,)"
    R"("thirtySecWarningEnabled":true,"roleTimer":5,"speedwordsEnabled":false,"numberOfWords":0,)"
    R"("wordChoice":0,"colorCodeWordsEnabled":false,"randomWordNotes":10,"randomCongrats":10,)"
    R"("randomFail":10,"fortuneTellerLetters":1,"lettersAutoIncreaseEnabled":true,)"
    R"("enabledBuiltinLists":[],"enabledCustomLists":[],"selectedRoles":[],"languageCode":"",)"
    R"("narratorVoice":""})";

// The text for EveryFieldChanged(). Raw strings show the JSON escapes as stored: quotes,
// backslashes and the tab are escaped, while the ö stays as it is. Both ends of the int range
// appear as plain digits.
constexpr const char* kChangedStoredText =
    R"({"edition":3,"playerCount":20,"difficulty":3,"narrationEnabled":false,)"
    R"("narrationVolume":-3,"backgroundAudio":12,"daytimeMusic":0,"backgroundAudioVolume":1,)"
    R"("daytimeMusicVolume":10,"gameTimerEnabled":false,"gameTimer":2147483647,)"
    R"("oneMinWarningEnabled":false,"thirtySecWarningEnabled":false,"roleTimer":30,)"
    R"("speedwordsEnabled":true,"numberOfWords":5,"wordChoice":2,"colorCodeWordsEnabled":true,)"
    R"("randomWordNotes":0,"randomCongrats":100,"randomFail":-2147483648,)"
    R"("fortuneTellerLetters":7,"lettersAutoIncreaseEnabled":false,)"
    R"("enabledBuiltinLists":["Animals","Wörter"],)"
    R"("enabledCustomLists":["say \"hi\"\\-2","tab\there-0"],"selectedRoles":[0,8,8,-1],)"
    R"("languageCode":"de","narratorVoice":"Kate English"})";

TEST(SettingsTest, StoredTextIsExactlyTheKnownForm) {
  EXPECT_EQ(Settings().Serialize(), kDefaultStoredText);
  EXPECT_EQ(EveryFieldChanged().Serialize(), kChangedStoredText);
  for (const char* text : {kDefaultStoredText, kChangedStoredText}) {
    Settings back;
    EXPECT_TRUE(Settings::Deserialize(text, &back)) << text;
    EXPECT_EQ(back.Serialize(), text);
  }
}

// A missing member is no error, but one of the wrong type makes the result false. Even then the
// good members are taken: with a gameTimer of 4.5 and a roleTimer of 8, the timer keeps its
// default 4 and the role timer becomes 8. A list is replaced whole or not at all, so "Animals"
// before a bad element is not kept.
TEST(SettingsTest, ReadingKeepsWhatIsMissingOrOfTheWrongType) {
  struct Case {
    const char* what;
    const char* stored;
    bool readable;
    std::function<void(Settings&)> expected;  // applied to the defaults
  };
  const Case cases[] = {
      {"empty object", "{}", true, [](Settings&) {}},
      {"a record stored before the narrator's voice could be chosen: the built-in pack",
       R"({"narrationEnabled":false,"languageCode":"de"})", true,
       [](Settings& s) {
         s.narrationEnabled = false;
         s.languageCode = "de";
         s.narratorVoice = "";
       }},
      {"some members", R"({"roleTimer":9,"languageCode":"fr","selectedRoles":[2]})", true,
       [](Settings& s) {
         s.roleTimer = 9;
         s.languageCode = "fr";
         s.selectedRoles = {2};
       }},
      {"unknown members are ignored", R"({"colour":"red","gameTimer":6})", true,
       [](Settings& s) { s.gameTimer = 6; }},
      {"numbers out of range stay", R"({"edition":7,"difficulty":-1,"wordChoice":9})", true,
       [](Settings& s) {
         // Reading puts the number into the enumeration unchecked, so code that uses a loaded
         // record can meet values without a name.
         s.edition = static_cast<Edition>(7);
         s.difficulty = static_cast<Difficulty>(-1);
         s.wordChoice = static_cast<WordChoice>(9);
       }},
      {"a fraction is no whole number", R"({"gameTimer":4.5,"roleTimer":8})", false,
       [](Settings& s) { s.roleTimer = 8; }},
      {"past the int range", R"({"playerCount":2147483648,"roleTimer":-2147483649})", false,
       [](Settings&) {}},
      {"a number is no truth value", R"({"narrationEnabled":0,"gameTimerEnabled":false})", false,
       [](Settings& s) { s.gameTimerEnabled = false; }},
      {"a text is no number", R"({"edition":"Deluxe","difficulty":"2"})", false, [](Settings&) {}},
      {"null is no value", R"({"languageCode":null,"numberOfWords":null})", false,
       [](Settings&) {}},
      {"a bad element keeps the whole list",
       R"({"enabledBuiltinLists":["Animals",3],"enabledCustomLists":"Birds-1",)"
       R"("selectedRoles":[1,"2"]})",
       false, [](Settings&) {}},
      {"an object is no list", R"({"selectedRoles":{"0":1},"randomFail":3})", false,
       [](Settings& s) { s.randomFail = 3; }},
  };
  for (const Case& c : cases) {
    Settings read, expected;
    // The result and the content are checked separately, because a false result does not mean the
    // record was left unchanged.
    EXPECT_EQ(Settings::Deserialize(c.stored, &read), c.readable) << c.what;
    c.expected(expected);
    EXPECT_EQ(read.Serialize(), expected.Serialize()) << c.what;
  }
}

TEST(SettingsTest, ReadingIntoARecordOnlyReplacesThePresentMembers) {
  // Starting away from the defaults shows that absent members keep their present value and are not
  // reset. A present but empty list does count and clears the old one.
  Settings s = EveryFieldChanged();
  ASSERT_TRUE(Settings::Deserialize(R"({"playerCount":6,"enabledBuiltinLists":[]})", &s));
  Settings expected = EveryFieldChanged();
  expected.playerCount = 6;
  expected.enabledBuiltinLists = {};
  EXPECT_EQ(s.Serialize(), expected.Serialize());
}

TEST(SettingsTest, LoadCreatesDefaultsAndKeepsOutOfRangeStoredValues) {
  HeadlessApp app;
  Settings first = Settings::Load(app.memoryPrefs);
  // Loading from empty preferences also writes the defaults, so the key exists afterwards.
  EXPECT_TRUE(app.memoryPrefs.HasKey("Settings"));
  EXPECT_EQ(first.edition, Edition::Base);
  app.memoryPrefs.SetString("Settings", "{\"gameTimer\":42,\"unknown\":1}");
  Settings s = Settings::Load(app.memoryPrefs);
  EXPECT_EQ(s.gameTimer, 42);  // reading does not pass values through the setters
  EXPECT_EQ(s.roleTimer, 5);
}

TEST(SettingsTest, UnreadableStoredTextIsKeptAsideAndDefaultsAreUsed) {
  struct Case {
    const char* stored;
    int expectedRoleTimer;
  };
  // The first two rows cannot be read as an object at all and give the default 5. In the third the
  // role timer itself is bad. In the last only the list is bad, so the 9 survives.
  const Case cases[] = {
      {"{not json", 5},
      {"[1,2,3]", 5},
      {"{\"roleTimer\":\"twelve\",\"gameTimer\":7}", 5},
      {"{\"roleTimer\":9,\"selectedRoles\":[\"a\"]}", 9},
  };
  for (const Case& c : cases) {
    // A fresh app per row, so that a backup or an error left by an earlier row cannot satisfy the
    // checks.
    HeadlessApp app;
    app.memoryPrefs.SetString("Settings", c.stored);
    Settings s = Settings::Load(app.memoryPrefs);
    EXPECT_EQ(s.roleTimer, c.expectedRoleTimer) << c.stored;
    EXPECT_EQ(app.memoryPrefs.GetString(Settings::BACKUP_KEY, ""), c.stored);
    EXPECT_GT(app.LogCount(LogLevel::Error), 0) << c.stored;
    Settings again;
    // After the copy is made, the main key must hold readable text again, or the next start would
    // fail in the same way.
    EXPECT_TRUE(Settings::Deserialize(app.memoryPrefs.GetString("Settings", ""), &again));
  }
}

}  // namespace
}  // namespace hg
