// Whole nights through the headless game scene: the role order and keys, the Doppelganger's
// copies, the Apprentice's and the Beholder's tables, masons, the Mayor's pick and the
// werewolves' speed-words letter.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "presentation/DifficultyColors.h"
#include "presentation/PartialWord.h"

namespace hg::test {
namespace {

using Keys = std::vector<std::string>;

// Everything the night says before the day starts.
Keys NightNarration(const GameRun& run) {
  // The scan stops at the push of DayState, so what the day says is left out. If the day was never
  // reached, the result is the narration of the whole game.
  Keys out;
  for (const json& e : run.events) {
    if (e["ev"] == "state" && e["name"] == "DayState") break;
    if (e["ev"] == "narration") out.push_back(e["key"].get<std::string>());
  }
  return out;
}

bool Has(const std::vector<json>& events, const std::string& ev) {
  for (const json& e : events)
    if (e["ev"] == ev) return true;
  return false;
}

// With two werewolves, two masons and all three seer roles in play, this is the longest classic
// night of the file. Only the Doppelganger is absent, and its state is still pushed: the list of
// states shows the fixed order, while the narration shows who really woke.
TEST(Night, EveryRoleWakesInOrderWithItsKeys) {
  GameRun run(Scenario(R"({
    "roles": ["Werewolf", "Werewolf", "Minion", "Seer", "FortuneTeller", "Apprentice",
              "Beholder", "Thing", "Mason", "Mason", "MaleVillager"],
    "actions": {"DayState": {"press": "Correct", "after": 1}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.States(),
            (Keys{"NightState", "MayorState", "DoppelgangerState", "SeerState",
                  "FortuneTellerState", "ApprenticeState", "BeholderState", "MasonState",
                  "ThingState", "WerewolfState", "MinionState", "DayState"}));
  // The keys depend on the cards. Two Werewolf cards give the plural "werewolves_" lines, also in
  // the Minion's turn, and the Beholder's pair of lines names the Apprentice, Seer and Fortune
  // Teller together. Removing a card from the scenario changes these keys as well as the turns.
  EXPECT_EQ(NightNarration(run), (Keys{"everyone_close",
                                       "mayor_wake",
                                       "mayor_tapword",
                                       "mayor_word",
                                       "mayor_close",
                                       "seer_wake",
                                       "seer_close",
                                       "fortune_wake",
                                       "fortune_close",
                                       "app_wake",
                                       "app_close",
                                       "beholder_wake",
                                       "app_seer_fortune_thumb",
                                       "app_seer_fortune_thumbaway",
                                       "beholder_close",
                                       "mason_wake",
                                       "mason_close",
                                       "thing_wake",
                                       "thing_close",
                                       "werewolves_wake",
                                       "werewolves_close",
                                       "minion_wake",
                                       "werewolves_thumb",
                                       "werewolves_thumbaway",
                                       "minion_close"}));
  // Only the stop button during the night until the Mayor has the word, then pause as well.
  const auto buttons = run.Of("buttons");
  // This has to stop the test on failure, because the lines below index the first two events.
  ASSERT_GE(buttons.size(), 2u);
  EXPECT_FALSE(buttons[0]["pause"].get<bool>());
  EXPECT_TRUE(buttons[0]["stop"].get<bool>());
  EXPECT_TRUE(buttons[1]["pause"].get<bool>());
  EXPECT_EQ(run.CaptionsIn("MayorState"), (Keys{"small mayor_wake", "top mayor_tapword",
                                                "large mayor_word", "large mayor_close"}));
}

TEST(Night, TapPanelShowsOneCardPerMultiRoleAndNeverTheDoppelgangersOwn) {
  GameRun run(Scenario(R"({
    "settings": {"edition": 2},
    "roles": ["Werewolf", "Werewolf", "Werewolf", "Mason", "Mason", "Doppelganger", "Seer",
              "MaleVillager", "MaleVillager", "FemaleVillager"],
    "actions": {"DoppelgangerState": {"tap": "Seer"}, "DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  // The first panel is the Mayor's and the second the Doppelganger's, following the order of the
  // turns. Ten cards shrink to six on the first, since the three Werewolves, two Masons and two
  // MaleVillagers each show once, in the order of their first card. MaleVillager and
  // FemaleVillager stay apart. The second panel has five, without the Doppelganger itself.
  const auto panels = run.Of("roles");
  ASSERT_GE(panels.size(), 2u);
  EXPECT_EQ(panels[0]["cards"], json::parse(R"(["Werewolf", "Mason", "Doppelganger", "Seer",
                                                "MaleVillager", "FemaleVillager"])"));
  EXPECT_EQ(panels[1]["cards"],
            json::parse(R"(["Werewolf", "Mason", "Seer", "MaleVillager", "FemaleVillager"])"));
}

// One row per copied role and, for the Apprentice, per situation it can meet. `name` becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores. `roles`
// is pasted into the scenario as raw JSON, whereas `mayorTap` and `copy` are put between quotes
// there.
struct DoppelgangerCase {
  const char* name;
  const char* roles;  // JSON array
  const char* mayorTap;
  const char* copy;
  Keys captions;  // in the Doppelganger's turn
  bool seesWord;
  std::string letters;  // partial word shown to it, "" for none
};

class DoppelgangerCopies : public ::testing::TestWithParam<DoppelgangerCase> {};

TEST_P(DoppelgangerCopies, ActAsTheCopiedRole) {
  const DoppelgangerCase& c = GetParam();
  // The word list is cut down to "plum" so that the letters shown can be compared exactly: "p___"
  // is its first letter with three left hidden. With a second word in the list the expected
  // letters would depend on which one is picked.
  GameRun run(Scenario(std::string(R"({"settings": {"edition": 2}, "words": {"Easy": ["plum"]},
    "roles": )") + c.roles +
                       R"(, "actions": {"MayorState": {"tap": ")" + c.mayorTap +
                       R"("}, "DoppelgangerState": {"tap": ")" + c.copy +
                       R"("}, "DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  const auto turn = run.In("DoppelgangerState");
  EXPECT_EQ(run.CaptionsIn("DoppelgangerState"), c.captions);
  // The spoken lines are the same for every copy. What the copied role means is only shown as a
  // caption, since a spoken message would tell the whole table which card was copied.
  EXPECT_EQ(run.NarrationIn("DoppelgangerState"), (Keys{"dopp_wake", "dopp_close"}));
  EXPECT_EQ(Has(turn, "magicWord"), c.seesWord);
  // Keeps the last partial word of the turn and stays empty if there was none, which is how a row
  // with "" demands that no letters are shown.
  std::string letters;
  for (const json& e : turn)
    if (e["ev"] == "partialWord") letters = e["revealed"];
  EXPECT_EQ(letters, c.letters);
}

// The five Apprentice rows differ by the Mayor's role. When the Mayor is the Seer the copy sees
// the word, when the Mayor is the Fortune Teller it sees "p___", and with a Werewolf as Mayor it
// gets a message that depends on which seers are in play. Rows that show the word or letters have
// no "middle" caption, the others have exactly one.
INSTANTIATE_TEST_SUITE_P(
    Night, DoppelgangerCopies,
    ::testing::Values(
        DoppelgangerCase{"Seer",
                         R"(["Doppelganger","Seer","Werewolf","MaleVillager"])",
                         "MaleVillager",
                         "Seer",
                         {"small dopp_wake", "large dopp_close"},
                         true,
                         ""},
        DoppelgangerCase{"FortuneTeller",
                         R"(["Doppelganger","FortuneTeller","Werewolf","MaleVillager"])",
                         "MaleVillager",
                         "FortuneTeller",
                         {"small dopp_wake", "large dopp_close"},
                         false,
                         "p___"},
        DoppelgangerCase{"ApprenticeBothSeers",
                         R"(["Doppelganger","Apprentice","Seer","FortuneTeller","Werewolf"])",
                         "Werewolf",
                         "Apprentice",
                         {"small dopp_wake", "middle dopp_app_not_full", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"ApprenticeOnlySeer",
                         R"(["Doppelganger","Apprentice","Seer","Werewolf"])",
                         "Werewolf",
                         "Apprentice",
                         {"small dopp_wake", "middle dopp_app_not_seer", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"ApprenticeOnlyFortuneTeller",
                         R"(["Doppelganger","Apprentice","FortuneTeller","Werewolf"])",
                         "Werewolf",
                         "Apprentice",
                         {"small dopp_wake", "middle dopp_app_not_fortune", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"ApprenticeMayorIsSeer",
                         R"(["Doppelganger","Apprentice","Seer","FortuneTeller","Werewolf"])",
                         "Seer",
                         "Apprentice",
                         {"small dopp_wake", "large dopp_close"},
                         true,
                         ""},
        DoppelgangerCase{"ApprenticeMayorIsFortuneTeller",
                         R"(["Doppelganger","Apprentice","Seer","FortuneTeller","Werewolf"])",
                         "FortuneTeller",
                         "Apprentice",
                         {"small dopp_wake", "large dopp_close"},
                         false,
                         "p___"},
        DoppelgangerCase{"Beholder",
                         R"(["Doppelganger","Beholder","Seer","Werewolf"])",
                         "Werewolf",
                         "Beholder",
                         {"small dopp_wake", "middle dopp_beholder", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"Thing",
                         R"(["Doppelganger","Thing","Seer","Werewolf"])",
                         "Werewolf",
                         "Thing",
                         {"small dopp_wake", "middle dopp_thing", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"Minion",
                         R"(["Doppelganger","Minion","Seer","Werewolf"])",
                         "Werewolf",
                         "Minion",
                         {"small dopp_wake", "middle dopp_minion", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"MaleVillager",
                         R"(["Doppelganger","MaleVillager","Seer","Werewolf"])",
                         "Werewolf",
                         "MaleVillager",
                         {"small dopp_wake", "middle dopp_villager", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"FemaleVillager",
                         R"(["Doppelganger","FemaleVillager","Seer","Werewolf"])",
                         "Werewolf",
                         "FemaleVillager",
                         {"small dopp_wake", "middle dopp_villager", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"Mason",
                         R"(["Doppelganger","Mason","Seer","Werewolf"])",
                         "Werewolf",
                         "Mason",
                         {"small dopp_wake", "middle dopp_mason", "large dopp_close"},
                         false,
                         ""},
        DoppelgangerCase{"Werewolf",
                         R"(["Doppelganger","Werewolf","Seer","Minion"])",
                         "Seer",
                         "Werewolf",
                         {"small dopp_wake", "middle dopp_werewolf", "large dopp_close"},
                         false,
                         ""}),
    [](const auto& info) { return std::string(info.param.name); });

// There is only one Mason card here, which alone would leave the turn silent. The Doppelganger's
// copy makes the second mason, so the turn is narrated.
TEST(Night, DoppelgangerAsMasonMakesTheMasonTurnRunWithTheRealMason) {
  GameRun run(Scenario(R"({"settings": {"edition": 2},
    "roles": ["Doppelganger", "Mason", "Seer", "Werewolf"],
    "actions": {"DoppelgangerState": {"tap": "Mason"}, "DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("MasonState"), (Keys{"mason_wake", "mason_close"}));
  // The loop would also pass on a turn without captions, so it relies on the narration check above
  // to show that the turn ran. The portrait has to stay the Mason's although one of the two
  // players holds the Doppelganger card.
  for (const json& e : run.In("MasonState"))
    if (e["ev"] == "caption") EXPECT_EQ(e["portrait"], "Mason");
}

// One Werewolf card plus the copy counts as two. The plural must reach both later turns: the
// werewolves' own and the Minion's, whose thumb lines are about the werewolves.
TEST(Night, DoppelgangerAsWerewolfMakesTheWerewolvesPlural) {
  GameRun run(Scenario(R"({"settings": {"edition": 2},
    "roles": ["Doppelganger", "Werewolf", "Seer", "Minion"],
    "actions": {"MayorState": {"tap": "Seer"}, "DoppelgangerState": {"tap": "Werewolf"},
                "DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("WerewolfState"), (Keys{"werewolves_wake", "werewolves_close"}));
  EXPECT_EQ(run.NarrationIn("MinionState"),
            (Keys{"minion_wake", "werewolves_thumb", "werewolves_thumbaway", "minion_close"}));
}

// A state being pushed does not mean that its role is in play; narration is the sign of that.
// `states` and `woken` are therefore compared separately, and a change that skips the states of
// absent roles fails on `states` even if the night sounds the same.
TEST(Night, TurnsNotInPlayAreEnteredAndHandOverAtOnce) {
  struct Case {
    const char* what;
    const char* roles;
    Keys woken;  // the states that narrate
    Keys states;
  };
  const Keys all = {"NightState",         "MayorState",      "DoppelgangerState", "SeerState",
                    "FortuneTellerState", "ApprenticeState", "BeholderState",     "MasonState",
                    "ThingState",         "WerewolfState",   "MinionState",       "DayState"};
  // std::erase works on the copy, so `all` keeps its twelve states for the other cases.
  Keys withoutMinion = all;
  std::erase(withoutMinion, "MinionState");
  // In the second case MasonState is entered but says nothing, because one mason has nobody to
  // find. In the third no Werewolf is in play: WerewolfState is entered silently and MinionState
  // is not pushed, even though a Minion is on the table.
  const Case cases[] = {
      {"the fewest cards",
       R"(["Werewolf", "Seer"])",
       {"NightState", "MayorState", "SeerState", "WerewolfState"},
       all},
      {"one mason and a thing",
       R"(["Werewolf", "Seer", "Mason", "Thing", "MaleVillager"])",
       {"NightState", "MayorState", "SeerState", "ThingState", "WerewolfState"},
       all},
      {"the minion's look goes with the werewolves' turn",
       R"(["Minion", "Seer", "FortuneTeller"])",
       {"NightState", "MayorState", "SeerState", "FortuneTellerState"},
       withoutMinion},
  };
  for (const Case& c : cases) {
    // The Mayor's tap is fixed to the Seer, so each card list above has to contain one.
    GameRun run(Scenario(std::string(R"({"roles": )") + c.roles +
                         R"(, "actions": {"MayorState": {"tap": "Seer"},
                              "DayState": {"press": "Correct"}}})"));
    ASSERT_EQ(run.Play(), 0) << c.what << ": " << run.error;
    EXPECT_EQ(run.States(), c.states) << c.what;
    Keys woken;
    // Walking the expected states in order makes `woken` come out in turn order. DayState is left
    // out because it lies after the night and is not part of what a case lists.
    for (const std::string& state : c.states)
      if (!run.NarrationIn(state).empty() && state != "DayState") woken.push_back(state);
    EXPECT_EQ(woken, c.woken) << c.what;
  }
}

TEST(Night, OneMasonAloneHasNoTurn) {
  GameRun run(Scenario(R"({"roles": ["Mason", "Seer", "Werewolf"],
    "actions": {"DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_TRUE(run.NarrationIn("MasonState").empty());
}

// `message` excludes the two flags: in the rows below, a row with a message has both false, and a
// row without one has exactly one of them true.
struct ApprenticeCase {
  const char* name;
  const char* roles;
  const char* mayorTap;
  std::string message;  // "" when the Apprentice sees the word or letters instead
  bool seesWord;
  bool seesLetters;
};

class ApprenticeTable : public ::testing::TestWithParam<ApprenticeCase> {};

// What the Apprentice gets depends on the secret role the Mayor tapped, so each row sets that tap.
// "pick": 0 settles the word as well, so that the Mayor's turn ends without further input.
TEST_P(ApprenticeTable, ApprenticeSeesWhatTheMayorLeaves) {
  const ApprenticeCase& c = GetParam();
  GameRun run(Scenario(std::string(R"({"roles": )") + c.roles +
                       R"(, "actions": {"MayorState": {"tap": ")" + c.mayorTap +
                       R"(", "pick": 0}, "DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  const auto turn = run.In("ApprenticeState");
  // The expected captions are built from the row: wake, then the message in the middle slot if
  // there is one, then close. Comparing the whole list also proves that no message appears in rows
  // where the Apprentice sees the word or letters.
  Keys expected = {"large app_wake"};
  if (!c.message.empty()) expected.push_back("middle " + c.message);
  expected.push_back("large app_close");
  EXPECT_EQ(run.CaptionsIn("ApprenticeState"), expected);
  EXPECT_EQ(Has(turn, "magicWord"), c.seesWord);
  EXPECT_EQ(Has(turn, "partialWord"), c.seesLetters);
}

// With no Seer and no Fortune Teller in play the Apprentice sees the word, just as when the Mayor
// is the Seer. If either is in play but not the Mayor, it gets a message naming who is there:
// "app_not_full" for both, "app_not_seer" or "app_not_fortune" for one. An Apprentice who is the
// Mayor gets "app_mayor".
INSTANTIATE_TEST_SUITE_P(
    Night, ApprenticeTable,
    ::testing::Values(
        ApprenticeCase{"MayorIsSeer", R"(["Apprentice","Seer","FortuneTeller","Werewolf"])", "Seer",
                       "", true, false},
        ApprenticeCase{"MayorIsFortuneTeller",
                       R"(["Apprentice","Seer","FortuneTeller","Werewolf"])", "FortuneTeller", "",
                       false, true},
        ApprenticeCase{"MayorIsApprentice", R"(["Apprentice","Seer","Werewolf"])", "Apprentice",
                       "app_mayor", false, false},
        ApprenticeCase{"BothSeersInPlay", R"(["Apprentice","Seer","FortuneTeller","Werewolf"])",
                       "Werewolf", "app_not_full", false, false},
        ApprenticeCase{"OnlySeer", R"(["Apprentice","Seer","Werewolf"])", "Werewolf",
                       "app_not_seer", false, false},
        ApprenticeCase{"OnlyFortuneTeller", R"(["Apprentice","FortuneTeller","Werewolf"])",
                       "Werewolf", "app_not_fortune", false, false},
        ApprenticeCase{"NoSeers", R"(["Apprentice","Werewolf","MaleVillager"])", "MaleVillager", "",
                       true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// `thumb` is the key of the line asking for thumbs; the line that ends it is the same key with
// "away" added, so one field covers both.
struct BeholderCase {
  const char* roles;
  std::string thumb;
  std::string portrait;
};

class BeholderTable : public ::testing::TestWithParam<BeholderCase> {};

TEST_P(BeholderTable, BeholderIsShownTheSeersInPlay) {
  const BeholderCase& c = GetParam();
  GameRun run(Scenario(std::string(R"({"roles": )") + c.roles +
                       R"(, "actions": {"DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("BeholderState"),
            (Keys{"beholder_wake", c.thumb, c.thumb + "away", "beholder_close"}));
  // Only the two thumb lines are held to the expected portrait. The wake and close lines are about
  // the Beholder and are skipped.
  for (const json& e : run.In("BeholderState"))
    if (e["ev"] == "caption" && (e["key"] == c.thumb || e["key"] == c.thumb + "away"))
      EXPECT_EQ(e["portrait"], c.portrait) << e.dump();
}

// The seven rows are every non-empty combination of Seer, Fortune Teller and Apprentice. The order
// of the names in a key is not uniform: "seer_app_thumb" puts the Seer first, while
// "app_seer_fortune_thumb" starts with the Apprentice. The keys therefore cannot be derived by
// joining the roles in one fixed order, and each has to be listed.
INSTANTIATE_TEST_SUITE_P(
    Night, BeholderTable,
    ::testing::Values(BeholderCase{R"(["Beholder","Seer","FortuneTeller","Apprentice","Werewolf"])",
                                   "app_seer_fortune_thumb", "Apprentice"},
                      BeholderCase{R"(["Beholder","Seer","FortuneTeller","Werewolf"])",
                                   "seer_fortune_thumb", "FortuneTeller"},
                      BeholderCase{R"(["Beholder","Seer","Apprentice","Werewolf"])",
                                   "seer_app_thumb", "Apprentice"},
                      BeholderCase{R"(["Beholder","FortuneTeller","Apprentice","Werewolf"])",
                                   "app_fortune_thumb", "FortuneTeller"},
                      BeholderCase{R"(["Beholder","Seer","Werewolf"])", "seer_thumb", "Seer"},
                      BeholderCase{R"(["Beholder","FortuneTeller","Werewolf"])", "fortune_thumb",
                                   "FortuneTeller"},
                      BeholderCase{R"(["Beholder","Apprentice","Werewolf","MaleVillager"])",
                                   "app_thumb", "Apprentice"}));

// A word list with one entry leaves nothing to choose, so "mayor_tapword" is missing from the
// narration and the Mayor goes straight from waking to the word.
TEST(Mayor, OneCandidateIsPickedWithoutThePanel) {
  GameRun run(Scenario(R"({"words": {"Easy": ["plum"]},
    "actions": {"DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("MayorState"), (Keys{"mayor_wake", "mayor_word", "mayor_close"}));
  EXPECT_EQ(run.Field("magicWord", "word").front(), "plum");
}

// The same delay applies to the tap on the role and to the pick of the word, and each wait has its
// own reminder. After 3 seconds neither is spoken; after 12 both are, "mayor_roledelay" before the
// word panel and "mayor_worddelay" after it. Comparing the full list also shows that neither is
// repeated.
TEST(Mayor, ReminderIsSpokenOnceWhenTheTapIsLate) {
  struct Case {
    float after;
    Keys narration;
  };
  for (const Case& c : {Case{3, {"mayor_wake", "mayor_tapword", "mayor_word", "mayor_close"}},
                        Case{12,
                             {"mayor_wake", "mayor_roledelay", "mayor_tapword", "mayor_worddelay",
                              "mayor_word", "mayor_close"}}}) {
    GameRun run(Scenario(R"({"actions": {"MayorState": {"tap": "Seer", "pick": 1, "after": )" +
                         std::to_string(c.after) + R"(}, "DayState": {"press": "Correct"}}})"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    EXPECT_EQ(run.NarrationIn("MayorState"), c.narration) << "tap after " << c.after;
  }
}

TEST(Mayor, WordNoteFollowsTheWordWhenAlwaysOn) {
  GameRun run(Scenario(R"({"settings": {"randomWordNotes": 100},
    "actions": {"DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  // The five lines are wake, tapword, word, the note and close, which puts the note at index 3.
  // The size is asserted first because the lines below index into the list.
  const Keys said = run.NarrationIn("MayorState");
  ASSERT_EQ(said.size(), 5u);
  EXPECT_EQ(said[2], "mayor_word");
  EXPECT_EQ(said[3].rfind("everyone_wordnote", 0), 0u) << said[3];
  // "everyone_wordnote" is 17 characters long, so the rest is the number: "everyone_wordnote30"
  // gives 30. The note is random, hence a range instead of a fixed key.
  const int n = std::stoi(said[3].substr(17));
  EXPECT_TRUE(n >= 1 && n <= 30) << n;
  EXPECT_EQ(run.CaptionsIn("MayorState")[3], "middle " + said[3]);
}

TEST(Mayor, CandidatesAreColouredByDifficultyOnlyWhenAskedFor) {
  for (bool coloured : {false, true}) {
    // A null in a JSON merge patch removes the entry, so the scenario no longer picks a word. The
    // candidates stay on screen and their colour can be read.
    GameRun run(Scenario(std::string(R"({"settings": {"colorCodeWordsEnabled": )") +
                         (coloured ? "true" : "false") +
                         R"(}, "actions": {"MayorState": {"pick": null}}})"));
    run.Start();
    // The event comes first and the label may be shown some frames later, so the test waits for
    // both before it reads a colour.
    ASSERT_TRUE(run.StepUntil([&] { return !run.Of("candidates").empty(); }, 60));
    ASSERT_TRUE(run.StepUntil([&] { return run.app().IsShown("textLabel"); }, 10));
    const Color easy = DifficultyColor(Difficulty::Easy);
    // Comparing with `coloured` tests both directions: with the setting off the label must not
    // have the easy colour, otherwise the setting would have no visible effect. This relies on the
    // base scenario's words being easy.
    EXPECT_EQ(run.app().FindShown("textLabel")->color() == easy, coloured);
  }
}

// Speed words: the werewolves pick one letter of the word.
std::string SpeedWords(int players, const char* word) {
  // The scripted letter is an index counted from 0, so 1 in "banana" is the first "a". One
  // Werewolf card is in play, which is why the tests using this expect the singular "werewolf_"
  // keys.
  return Scenario(R"({"settings": {"edition": 2, "speedwordsEnabled": true, "playerCount": )" +
                  std::to_string(players) + R"(}, "words": {"Easy": [")" + word + R"("]},
    "roles": ["Werewolf", "Seer"], "actions": {"WerewolfState": {"letter": 1, "confirm": true},
    "DayState": {"press": "Correct", "after": 2}}})");
}

// With two players a single tap settles the pick and no confirmation is needed. The prompt has its
// own key, "werewolf_tap_2p", for that reason.
TEST(Werewolves, TwoPlayersPickWithOneTapAndSeeTheLetterForOneSecond) {
  GameRun run(SpeedWords(2, "banana"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("WerewolfState"),
            (Keys{"werewolf_wake", "werewolf_tap_2p", "werewolf_close"}));
  EXPECT_EQ(run.CaptionsIn("WerewolfState"),
            (Keys{"large werewolf_wake", "lower werewolf_tap_2p", "large werewolf_close"}));
  for (const json& e : run.In("WerewolfState"))
    if (e["ev"] == "caption" && e["slot"] == "lower")
      EXPECT_EQ(e["args"], json::parse(R"(["true"])"));
  // Picking one "a" reveals every "a" of the word, so "banana" becomes "_a_a_a" and not "_a____".
  EXPECT_EQ(run.Field("partialWord", "revealed"),
            (Keys{"banana", "_a_a_a", "_a_a_a"}));  // all, the pick, then beside the day timer
  EXPECT_EQ(run.session().speedwordsCharacter, "a");
  // The same letters are shown again in the day, so this needs the earlier of the two events: the
  // one second runs from the pick to the hiding of the lower caption.
  const double picked = run.TimeOf("partialWord", "revealed", "_a_a_a");
  const double hidden = run.TimeOf("hide", "slot", "lower");
  EXPECT_NEAR(hidden - picked, 1.0, 0.05);
}

TEST(Werewolves, ThreePlayersConfirmAndMayPickAgainBeforeThat) {
  GameRun run(SpeedWords(3, "banana"));
  run.Start();
  // The first partial word is the whole word offered for picking, the second is the scripted pick
  // of the letter at index 1. Stopping there leaves the turn open, before the pick is confirmed,
  // so that the test can tap for itself.
  ASSERT_TRUE(run.StepUntil([&] { return run.Field("partialWord", "revealed").size() == 2; }));
  GamePanel& panel = *RunningGame()->gamePanel;
  run.app().Step();  // the tap's frame is over; the confirm button is up
  ASSERT_TRUE(panel.confirmButton->ActiveInHierarchy());
  // A second tap, on the B, replaces the pick.
  ASSERT_TRUE(run.app().Tap(panel.partialWord->partialWordLeftCharacterButtons[0]->button()));
  // The new letter replaces the old one instead of adding to it: "b_____" has no "a" left. The
  // session has to follow at once, because the letter stored there is the one the day uses.
  EXPECT_EQ(run.Field("partialWord", "revealed").back(), "b_____");
  EXPECT_EQ(run.session().speedwordsCharacter, "b");
  ASSERT_TRUE(run.app().Tap(panel.confirmButton));
  EXPECT_FALSE(panel.confirmButton->ActiveInHierarchy());
  // MinionState follows WerewolfState in the fixed order, so reaching it shows that the
  // confirmation ended the werewolves' turn. The narration is complete only then, since
  // "werewolf_close" comes after the confirmation.
  ASSERT_TRUE(run.StepUntilState("MinionState"));
  EXPECT_EQ(run.NarrationIn("WerewolfState"),
            (Keys{"werewolf_wake", "werewolf_tap", "werewolf_close"}));
}

// The scripted letter waits 12 seconds, past the ten after which the reminder is due, so exactly
// one "werewolves_hurry" falls between the prompt and the close.
TEST(Werewolves, HurryReminderAfterTenSecondsOfGameTime) {
  GameRun run(Scenario(R"({"settings": {"edition": 2, "speedwordsEnabled": true, "playerCount": 4},
    "words": {"Easy": ["pear"]}, "roles": ["Werewolf", "Werewolf", "Seer"],
    "actions": {"WerewolfState": {"letter": 0, "confirm": true, "after": 12},
                "DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("WerewolfState"),
            (Keys{"werewolves_wake", "werewolves_tap", "werewolves_hurry", "werewolves_close"}));
  // TimeOf is negative when no event matches, so this demands that the clip was logged as played
  // and not merely announced as narration.
  EXPECT_GE(run.TimeOf("log", "text", "Played werewolves_hurry"), 0);
}

// The speed-words setting has no effect in edition 0: the turn has no prompt to tap, shows the
// word itself and offers no letters.
TEST(Werewolves, ClassicEditionWithSpeedWordsSetSeesTheWholeWord) {
  GameRun run(Scenario(R"({"settings": {"edition": 0, "speedwordsEnabled": true},
    "actions": {"DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.NarrationIn("WerewolfState"), (Keys{"werewolf_wake", "werewolf_close"}));
  EXPECT_TRUE(Has(run.In("WerewolfState"), "magicWord"));
  EXPECT_FALSE(Has(run.In("WerewolfState"), "partialWord"));
}

TEST(FortuneTeller, LettersGrowWithTheLossesInARow) {
  // Two letters from the setting and three for the losses in a row make five, so "lighthouse"
  // shows "light" and hides the other five. The word is long enough that the sum is not cut short
  // by its length.
  GameRun run(Scenario(R"({"settings": {"fortuneTellerLetters": 2}, "lossesInARow": 3,
    "words": {"Easy": ["lighthouse"]}, "roles": ["FortuneTeller", "Werewolf"],
    "actions": {"DayState": {"press": "Correct"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.Field("partialWord", "revealed").front(), "light_____");
}

}  // namespace
}  // namespace hg::test

namespace hg::test {
namespace {

TEST(Werewolves, PauseHoldsTheHurryTimerAndTheTwoPlayerSecond) {
  // The null removes the scripted letter, so nobody taps for the werewolves and the test alone
  // controls when the pick is made.
  GameRun run(Scenario(R"({"settings": {"edition": 2, "speedwordsEnabled": true, "playerCount": 2},
    "words": {"Easy": ["banana"]}, "roles": ["Werewolf", "Seer"],
    "actions": {"WerewolfState": null, "DayState": {"press": "Correct"}}})"));
  run.Start();
  GamePanel* panel = nullptr;
  PartialWord* word = nullptr;
  // The game, its panel and the partial word may not exist yet in early frames, so each step
  // checks for null before going on. The listener count matters too: a letter button can be there
  // before it reacts, and a tap at that moment would do nothing. `panel` and `word` are set on the
  // way and used by the rest of the test.
  ASSERT_TRUE(run.StepUntil([&] {
    Game* game = RunningGame();
    panel = game ? game->gamePanel : nullptr;
    word = panel ? panel->partialWord : nullptr;
    return word && !word->partialWordLeftCharacterButtons.empty() &&
           word->partialWordLeftCharacterButtons[1]->button()->onClick.Count() > 0;
  }));
  // Twenty paused seconds: no hurry; then ten running seconds bring it.
  ASSERT_TRUE(run.app().Tap(panel->pauseButton));
  // Twenty seconds is twice the reminder's delay, so a timer that kept running during the pause
  // would have spoken by now.
  run.StepSeconds(20);
  EXPECT_EQ(run.NarrationIn("WerewolfState"), (Keys{"werewolf_wake", "werewolf_tap_2p"}));
  ASSERT_TRUE(run.app().Tap(panel->resumeButton));
  // The extra tenth gives the ten-second timer room to fire on a frame after it is due.
  run.StepSeconds(10.1);
  EXPECT_EQ(run.NarrationIn("WerewolfState").back(), "werewolf_hurry");
  // The pick's one second is on the game clock: a pause holds it.
  ASSERT_TRUE(run.app().Tap(word->partialWordLeftCharacterButtons[1]->button()));
  ASSERT_TRUE(run.app().Tap(panel->pauseButton));
  run.StepSeconds(5);
  // A negative time means that the event has not happened: the lower caption is still up after
  // five paused seconds, although it would be gone after one running second.
  EXPECT_LT(run.TimeOf("hide", "slot", "lower"), 0);
  ASSERT_TRUE(run.app().Tap(panel->resumeButton));
  run.StepSeconds(1.1);
  EXPECT_GE(run.TimeOf("hide", "slot", "lower"), 0);
  // With two players the confirm button must not appear even after the pick, since the single tap
  // already decided the letter.
  EXPECT_FALSE(panel->confirmButton->ActiveInHierarchy());
}

}  // namespace
}  // namespace hg::test
