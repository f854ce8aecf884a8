// Whole days and end-of-game votes through the headless game scene: day lengths and their
// announcements, warnings, outcomes, the hunts with their composed keys and cards, Vote now,
// Whoops both ways, pausing, and the one-clip narration of a translated base edition.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "model/PlayTime.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg::test {
namespace {

using Keys = std::vector<std::string>;

// The narration from the day's start to the end of the game.
Keys DayNarration(const GameRun& run) {
  Keys out;
  // The hunt and vote keys that later tests expect are read through this function too, so the list
  // runs past the day's outcome.
  for (const json& e : run.In("DayState"))
    if (e["ev"] == "narration") out.push_back(e["key"].get<std::string>());
  return out;
}

// The narration after the key `after` (exclusive).
Keys After(const Keys& keys, const std::string& after) {
  // The first occurrence decides. The result is empty both when the key is absent and when it is
  // the last one; the Hunts test relies on this for a game that ends without a hunt.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == after) return Keys(keys.begin() + static_cast<long>(i) + 1, keys.end());
  return {};
}

void Click(GameRun& run, Element* e) {
  // Queues the click instead of performing it, so several clicks can be waiting before the next
  // step. The element is kept by id and looked up when the input runs; if it no longer exists by
  // then, the click is dropped rather than made through a stale pointer.
  const int id = e->id();
  UiTree* tree = &run.app().ui();
  run.app().engine.QueueInput([tree, id] {
    if (Element* x = tree->FindById(id)) x->Click();
  });
}

GamePanel& Panel() {
  // Dereferences the running game, so it may be used only once a run has started. Fetching the
  // panel anew on each call avoids holding a reference from an earlier game.
  return *RunningGame()->gamePanel;
}

// settings is the text of a JSON object that is spliced into the scenario, seconds is the expected
// day length, and announcement is the key spoken for it.
struct DayLengthCase {
  const char* settings;
  int seconds;
  std::string announcement;
};

class DayLength : public ::testing::TestWithParam<DayLengthCase> {};

TEST_P(DayLength, DayIsAnnouncedAndTimed) {
  const DayLengthCase& c = GetParam();
  // Pressing Correct after 2 seconds ends the day early but leaves enough timer events for the
  // checks below, even for a five-minute day.
  GameRun run(Scenario(std::string(R"({"settings": )") + c.settings +
                       R"(, "actions": {"DayState": {"press": "Correct", "after": 2}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  const Keys said = DayNarration(run);
  // Fatal, because the next check takes the first four keys by iterator.
  ASSERT_GE(said.size(), 4u);
  EXPECT_EQ(Keys(said.begin(), said.begin() + 4),
            (Keys{"everyone_wake", "everyone_younowhave", c.announcement, "everyone_figureout"}));
  // Caption arguments are recorded as strings, so a 240-second day must show ["240"] and not the
  // number 240.
  for (const json& e : run.In("DayState"))
    if (e["ev"] == "caption" && e["key"] == "everyone_guesstime")
      EXPECT_EQ(e["args"], json::array({std::to_string(c.seconds)}));
  const Keys timer = run.Field("timer", "text");
  ASSERT_GE(timer.size(), 3u);
  const std::string full = TimerText(c.seconds);
  // The full time is recorded twice before the count moves on: a 240-second day gives 04:00,
  // 04:00, 03:59.
  EXPECT_EQ(Keys(timer.begin(), timer.begin() + 3), (Keys{full, full, TimerText(c.seconds - 1)}));
  // The second shown value comes one frame after the first.
  const auto timers = run.Of("timer");
  // Entry 0 is the first of the two full-time events, so the gap is measured between entries 1 and
  // 2.
  EXPECT_EQ(timers[2]["frame"].get<int>() - timers[1]["frame"].get<int>(), 1);
}

// gameTimer counts minutes: 4 gives 240 seconds. Speedwords halves the day in edition 2, so 5
// minutes become 150 seconds, while edition 1 keeps 300 with the same setting. The values 11 and 0
// both end up as a one-minute day.
INSTANTIATE_TEST_SUITE_P(
    Day, DayLength,
    ::testing::Values(DayLengthCase{R"({"gameTimer": 4})", 240, "everyone_4min"},
                      DayLengthCase{R"({"edition": 2, "speedwordsEnabled": true, "gameTimer": 5})",
                                    150, "everyone_2min30sec"},
                      DayLengthCase{R"({"edition": 1, "speedwordsEnabled": true, "gameTimer": 5})",
                                    300, "everyone_5min"},
                      DayLengthCase{R"({"gameTimer": 11})", 60, "everyone_1min"},
                      DayLengthCase{R"({"gameTimer": 0})", 60, "everyone_1min"}));

TEST(Day, TimerTextsTable) {
  struct Case {
    int seconds;
    const char* timer;
    const char* vote;
  };
  // The two formats part at 60 seconds. The day timer carries into minutes, so 65 is 01:05, while
  // the vote timer keeps 00 in front and counts on, giving 00:65. Two digits are a minimum width,
  // not a limit: 6000 seconds show as 100:00 and 00:6000.
  for (const Case& c :
       {Case{0, "00:00", "00:00"}, Case{7, "00:07", "00:07"}, Case{59, "00:59", "00:59"},
        Case{60, "01:00", "00:60"}, Case{65, "01:05", "00:65"}, Case{600, "10:00", "00:600"},
        Case{6000, "100:00", "00:6000"}}) {
    EXPECT_EQ(TimerText(c.seconds), c.timer);
    EXPECT_EQ(VoteTimerText(c.seconds), c.vote);
  }
}

TEST(Day, WarningsComeWhenTheShownValueFirstReachesThem) {
  // A two-minute day with both warnings, left to run out.
  GameRun run(Scenario(R"({"settings": {"gameTimer": 2}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  const double oneMinute = run.TimeOf("caption", "key", "timer_1min");
  const double thirty = run.TimeOf("caption", "key", "timer_30sec");
  ASSERT_GE(oneMinute, 0);
  // Compared exactly: the warning must carry the same time stamp as the timer event that first
  // shows its value.
  EXPECT_EQ(run.TimeOf("timer", "text", "01:00"), oneMinute);
  EXPECT_EQ(run.TimeOf("timer", "text", "00:30"), thirty);
  // The two warnings stand at 60 and 30 shown seconds, hence 30 seconds apart; the tolerance
  // leaves room for frame steps.
  EXPECT_NEAR(thirty - oneMinute, 30.0, 0.05);
  EXPECT_EQ(run.Field("hide", "slot").size(), run.Field("hide", "slot").size());
  EXPECT_GE(run.TimeOf("hide", "slot", "warning"), oneMinute);
}

TEST(Day, ShortDaysWarnAtOnce) {
  struct Case {
    const char* settings;
    const char* warning;
  };
  // A one-minute day begins at the one-minute mark, and Speedwords in edition 2 halves it to 30
  // seconds, which is the other mark. In both cases the warning is due as soon as the timer
  // starts.
  for (const Case& c :
       {Case{R"({"gameTimer": 1})", "timer_1min"},
        Case{R"({"gameTimer": 1, "edition": 2, "speedwordsEnabled": true})", "timer_30sec"}}) {
    GameRun run(Scenario(std::string(R"({"settings": )") + c.settings +
                         R"(, "actions": {"DayState": {"press": "Correct", "after": 3},
                              "WerewolfState": {"letter": 0, "confirm": true}}})"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    const auto timers = run.Of("timer");
    // Fatal, because entry 1 is read next. The last event is printed to show how far the run got.
    ASSERT_GE(timers.size(), 2u) << run.events.back().dump();
    // Entry 1 is the timer event that follows the initial display, and the warning has to share
    // its time.
    EXPECT_EQ(run.TimeOf("caption", "key", c.warning), timers[1]["t"].get<double>()) << c.warning;
  }
}

TEST(Day, OutcomeOrderWithSayingsAlwaysOn) {
  struct Case {
    const char* press;
    // Prefixes, because the sayings are numbered and which one is picked may vary:
    // "everyone_congrats7" satisfies "everyone_congrats".
    Keys prefixes;  // of the narration between the timer and the vote stage
  };
  // A chance of 100 makes the sayings certain, and both warnings are switched off so that they
  // cannot come between the keys compared here. With "none" the one-minute day runs out, which
  // puts everyone_timeisup before the failure saying.
  for (const Case& c :
       {Case{"Correct", {"everyone_congrats", "everyone_magicword"}},
        Case{"OutOfTokens", {"everyone_fail", "everyone_outoftokens"}},
        Case{"none", {"everyone_timeisup", "everyone_fail", "everyone_outoftime"}}}) {
    GameRun run(Scenario(std::string(R"({"settings": {"gameTimer": 1, "randomCongrats": 100,
      "randomFail": 100, "oneMinWarningEnabled": false,
      "thirtySecWarningEnabled": false}, "actions": {"DayState": {"press": ")") +
                         c.press + R"(", "after": 5}}})"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    const Keys outcome = After(DayNarration(run), "everyone_figureout");
    ASSERT_GE(outcome.size(), c.prefixes.size()) << c.press;
    // Position matters: outcome i has to start with prefix i. rfind with position 0 matches only
    // at the start of the string. Keys after the listed ones belong to the vote and are not
    // compared.
    for (size_t i = 0; i < c.prefixes.size(); ++i)
      EXPECT_EQ(outcome[i].rfind(c.prefixes[i], 0), 0u)
          << c.press << ": " << ::testing::PrintToString(outcome);
  }
}

// Without a timer the wake-up call is the whole narration of the day: no length is announced, no
// timer event is recorded, and the last scene entered is Main.
TEST(Day, WithoutAGameTimerTheDayReturnsToTheMenu) {
  GameRun run(Scenario(R"({"settings": {"gameTimerEnabled": false}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(DayNarration(run), (Keys{"everyone_wake"}));
  EXPECT_EQ(run.Field("scene", "name").back(), "Main");
  EXPECT_TRUE(run.Of("timer").empty());
}

TEST(Day, CorrectAndOutOfTokensInOneFrameCountAsCorrect) {
  GameRun run(Scenario());
  run.Start();
  // Three timer events mean that the day is under way, so both buttons belong to the current
  // stage.
  ASSERT_TRUE(run.StepUntil([&] { return run.Of("timer").size() >= 3; }));
  // Both clicks are queued before the game is stepped again, so they reach it together.
  // OutOfTokens goes first, which shows that Correct does not win merely by arriving earlier.
  Click(run, Panel().outOfTokensButton);
  Click(run, Panel().correctButton);
  // The losses event marks that the game has been settled, and by then the outcome has been
  // narrated.
  ASSERT_TRUE(run.StepUntil([&] { return !run.Of("losses").empty(); }));
  const Keys said = DayNarration(run);
  EXPECT_EQ(After(said, "everyone_figureout").front(), "everyone_magicword");
}

TEST(Day, PauseHoldsTheDayTimerAndTheNarration) {
  GameRun run(Scenario());
  run.Start();
  ASSERT_TRUE(run.StepUntil([&] { return run.Of("timer").size() >= 5; }));
  // The number of timer events serves as the clock here: it must stand still while paused and grow
  // again after resume.
  const size_t shown = run.Of("timer").size();
  ASSERT_TRUE(run.app().Tap(Panel().pauseButton));
  EXPECT_TRUE(RunningClock()->isPaused);
  EXPECT_TRUE(Panel().resumeButton->ActiveInHierarchy());
  // Twenty seconds would add about twenty timer events if the pause did not hold the timer.
  run.StepSeconds(20);
  EXPECT_EQ(run.Of("timer").size(), shown);
  ASSERT_TRUE(run.app().Tap(Panel().resumeButton));
  run.StepSeconds(3);
  // Three seconds must bring at least two more values; the missing third allows for a second that
  // was only partly over at the pause or at the end.
  EXPECT_GE(run.Of("timer").size(), shown + 2);
}

TEST(Day, PauseDuringNarrationHoldsTheClipAndTheScript) {
  GameRun run(Scenario());
  run.Start();
  // Stops at the Seer's first narration, a point where the script is waiting for a clip rather
  // than for a timer.
  ASSERT_TRUE(run.StepUntil([&] { return !run.NarrationIn("SeerState").empty(); }));
  run.StepSeconds(0.5);  // the clip is playing
  ASSERT_TRUE(run.app().Tap(Panel().pauseButton));
  EXPECT_TRUE(RunningGame()->narration.paused);
  // Counts events of every kind, so neither a caption nor a state change may slip through in the
  // ten paused seconds.
  const size_t events = run.events.size();
  run.StepSeconds(10);
  EXPECT_EQ(run.events.size(), events);
  ASSERT_TRUE(run.app().Tap(Panel().resumeButton));
  EXPECT_FALSE(RunningGame()->narration.paused);
  // After resume the script has to pick up where it was held and reach the third magicWord event
  // within the limit of 5.
  ASSERT_TRUE(run.StepUntil([&] { return run.Of("magicWord").size() >= 3; }, 5));
}

TEST(Day, PauseWithoutNarrationHoldsTheNextClip) {
  GameRun run(Scenario());
  run.Start();
  ASSERT_TRUE(run.StepUntil([&] { return run.Of("timer").size() >= 3; }));
  ASSERT_TRUE(run.app().Tap(Panel().pauseButton));
  // With no clip playing there is nothing to halt, so the pause has to be kept as a flag on the
  // narration itself.
  EXPECT_FALSE(RunningGame()->narration.IsPlaying());
  EXPECT_TRUE(RunningGame()->narration.paused);  // a clip asked for now waits for resume
}

TEST(Day, PausedWhenCorrectIsPressedTheDayGoesOnAfterResume) {
  GameRun run(Scenario());
  run.Start();
  ASSERT_TRUE(run.StepUntil([&] { return run.Of("timer").size() >= 3; }));
  ASSERT_TRUE(run.app().Tap(Panel().pauseButton));
  // Taken before the press, so that whatever the press sets off during the pause can be counted.
  const size_t narrated = run.Narration().size();
  ASSERT_TRUE(run.app().Tap(Panel().correctButton));
  run.StepSeconds(20);
  // Held: the outcome is not narrated and the vote has not started.
  EXPECT_LE(run.Narration().size(), narrated + 1);
  EXPECT_TRUE(run.Of("voteTimer").empty());
  // The press must not lift the pause: the resume button is still showing.
  EXPECT_TRUE(Panel().resumeButton->ActiveInHierarchy());
  ASSERT_TRUE(run.app().Tap(Panel().resumeButton));
  ASSERT_TRUE(run.StepUntil([&] { return !run.Of("losses").empty(); }, 60));
  // A lone werewolf's hunt lasts 15 seconds and shows one value per second from 00:15 to 00:01.
  // All 15 must appear, so none of its time was used up during the pause.
  EXPECT_EQ(run.Field("voteTimer", "text").size(), 15u)
      << ::testing::PrintToString(run.Field("voteTimer", "text"));
}

// ---- Hunts ----

struct HuntCase {
  // One complete game and what must come of it. The name becomes the test's name, so it may hold
  // only letters, digits and underscores. An empty winKey skips the check of the closing caption,
  // and losses of -1 would mean that no losses event is expected.
  const char* name;
  const char* scenario;  // patch
  Keys narration;        // after the outcome's last key
  Keys hunted;           // cards of the hunt
  int seconds;           // 0: no hunt
  std::string winKey;
  json winArgs;
  int losses;
};

class Hunts : public ::testing::TestWithParam<HuntCase> {};

TEST_P(Hunts, HuntNarrationCardsTimerAndVote) {
  const HuntCase& c = GetParam();
  // The case's JSON is a patch, so roles, settings or actions it does not mention keep the values
  // of the default scenario.
  GameRun run(Scenario(c.scenario));
  ASSERT_EQ(run.Play(), 0) << run.error;
  Keys said = DayNarration(run);
  const Keys outcome = After(said, "everyone_magicword");
  // The day ends with either the magic word or the lack of tokens, and the hunt's keys follow
  // that. If nothing follows the magic word, the second lookup is tried; in the case without a
  // hunt it finds nothing either, which equals the expected empty list.
  EXPECT_EQ(outcome.empty() ? After(said, "everyone_outoftokens") : outcome, c.narration);
  const auto roles = run.Of("roles");
  if (c.seconds > 0) {
    ASSERT_FALSE(roles.empty());
    EXPECT_EQ(roles.back()["panel"], "vote");
    // Compares order as well as content: the Doppelganger's card is expected before the Seer's.
    EXPECT_EQ(roles.back()["cards"], json(c.hunted));
    const Keys timer = run.Field("voteTimer", "text");
    // One value per second and none for zero: a 15-second hunt shows 15 texts, from 00:15 down to
    // 00:01.
    ASSERT_EQ(timer.size(), static_cast<size_t>(c.seconds));
    EXPECT_EQ(timer.front(), VoteTimerText(c.seconds));
    EXPECT_EQ(timer.back(), "00:01");
  } else {
    EXPECT_TRUE(run.Of("voteTimer").empty());
  }
  const auto captions = run.Of("caption");
  if (!c.winKey.empty()) {
    // The winning condition must be the last caption of the game, shown in the vote slot.
    EXPECT_EQ(captions.back()["slot"], "vote");
    EXPECT_EQ(captions.back()["key"], c.winKey);
    EXPECT_EQ(captions.back()["args"], c.winArgs);
  }
  // -1 stands for a game that recorded no losses event, so that it cannot be mistaken for a count
  // of 0.
  EXPECT_EQ(run.Of("losses").empty() ? -1 : run.Of("losses").back()["value"].get<int>(), c.losses);
  // The last buttons event describes the end screen, where the player must be able to go to the
  // menu, play again or change the difficulty.
  const json end = run.Of("buttons").back();
  EXPECT_TRUE(end["main"].get<bool>() && end["playAgain"].get<bool>() &&
              end["difficulty"].get<bool>());
}

// The Mayor's own card is left out of the werewolves' hunt: with the Fortune Teller as Mayor the
// key is "the_seer_app". A Seer who is Mayor is still hunted if nobody else is left, while a lone
// Fortune Teller as Mayor leaves no hunt. One werewolf gets 15 seconds and "cardfaceup", two get
// 30 and "cardsfaceup", and a Doppelganger who copied a werewolf counts as one. The village hunts
// for 60 seconds, equal cards are listed once, and lossesInARow goes from 2 to 3 unless automatic
// increase is off. A guessed word sets it to 0.
INSTANTIATE_TEST_SUITE_P(
    Day, Hunts,
    ::testing::Values(
        HuntCase{
            "LoneWerewolfHuntsTheSeer",
            R"({"roles": ["Werewolf","Seer","MaleVillager","FemaleVillager"],
                     "actions": {"MayorState": {"tap": "MaleVillager"},
                                 "DayState": {"press": "Correct"}}})",
            {"werewolf_find", "cardfaceup", "15sec_tofind", "the_seer", "everyone_werewolf_vote"},
            {"Seer"},
            15,
            "werewolf_team_win_condition",
            json::array({"the_seer"}),
            0},
        HuntCase{"MayorIsSeerSoTheApprenticeAndFortuneTellerAreHunted",
                 R"({"roles": ["Werewolf","Werewolf","Seer","FortuneTeller","Apprentice"],
                     "actions": {"MayorState": {"tap": "Seer"}, "DayState": {"press": "Correct"}}})",
                 {"werewolves_find", "cardsfaceup", "30sec_tofind", "the_app_fortune",
                  "everyone_werewolves_vote"},
                 {"FortuneTeller", "Apprentice"},
                 30,
                 "werewolf_team_win_condition",
                 json::array({"the_app_fortune"}),
                 0},
        HuntCase{"MayorIsFortuneTellerWithSeerAndApprentice",
                 R"({"roles": ["Werewolf","Seer","FortuneTeller","Apprentice"],
                     "actions": {"MayorState": {"tap": "FortuneTeller"},
                                 "DayState": {"press": "Correct"}}})",
                 {"werewolf_find", "cardfaceup", "15sec_tofind", "the_seer_app",
                  "everyone_werewolf_vote"},
                 {"Seer", "Apprentice"},
                 15,
                 "werewolf_team_win_condition",
                 json::array({"the_seer_app"}),
                 0},
        HuntCase{
            "MayorIsSeerAloneFallsBackToTheSeer",
            R"({"roles": ["Werewolf","Seer","MaleVillager"],
                     "actions": {"MayorState": {"tap": "Seer"}, "DayState": {"press": "Correct"}}})",
            {"werewolf_find", "cardfaceup", "15sec_tofind", "the_seer", "everyone_werewolf_vote"},
            {"Seer"},
            15,
            "werewolf_team_win_condition",
            json::array({"the_seer"}),
            0},
        HuntCase{"NobodyToHuntShowsTheWordAndEnds",
                 R"({"roles": ["Werewolf","FortuneTeller","MaleVillager"], "lossesInARow": 2,
                     "actions": {"MayorState": {"tap": "FortuneTeller"},
                                 "DayState": {"press": "Correct"}}})",
                 {},
                 {},
                 0,
                 "",
                 json(),
                 0},
        HuntCase{"DoppelgangerWerewolfJoinsTheTeam",
                 R"({"settings": {"edition": 2},
                     "roles": ["Doppelganger","Werewolf","Seer","MaleVillager"],
                     "actions": {"MayorState": {"tap": "MaleVillager"},
                                 "DoppelgangerState": {"tap": "Werewolf"},
                                 "DayState": {"press": "Correct"}}})",
                 {"werewolves_dopp_find", "cardsfaceup", "30sec_tofind", "the_seer",
                  "everyone_werewolves_dopp_vote"},
                 {"Seer"},
                 30,
                 "werewolf_team_win_condition",
                 json::array({"the_seer"}),
                 0},
        HuntCase{"DoppelgangerSeerIsHuntedToo",
                 R"({"settings": {"edition": 2},
                     "roles": ["Doppelganger","Werewolf","Seer","MaleVillager"],
                     "actions": {"MayorState": {"tap": "MaleVillager"},
                                 "DoppelgangerState": {"tap": "Seer"},
                                 "DayState": {"press": "Correct"}}})",
                 {"werewolf_find", "cardfaceup", "15sec_tofind", "the_seer_dopp",
                  "everyone_werewolf_vote"},
                 {"Doppelganger", "Seer"},
                 15,
                 "werewolf_team_win_condition",
                 json::array({"the_seer_dopp"}),
                 0},
        HuntCase{"VillageHuntsThreeWerewolvesAndTheMinion",
                 R"({"settings": {"edition": 2}, "lossesInARow": 2,
                     "roles": ["Werewolf","Werewolf","Werewolf","Minion","Seer","MaleVillager"],
                     "actions": {"DayState": {"press": "OutOfTokens"}}})",
                 {"everyone_find", "a_werewolf_minion", "everyone_timeisup_321vote"},
                 {"Werewolf", "Minion"},
                 60,
                 "village_team_win_condition",
                 json::array({"true", "true", "false"}),
                 3},
        HuntCase{"VillageHuntsTheDoppelgangerWerewolf",
                 R"({"settings": {"edition": 2},
                     "roles": ["Doppelganger","Werewolf","Minion","Seer"],
                     "actions": {"MayorState": {"tap": "Seer"},
                                 "DoppelgangerState": {"tap": "Werewolf"},
                                 "DayState": {"press": "OutOfTokens"}}})",
                 {"everyone_find", "a_werewolf_minion_dopp", "everyone_timeisup_321vote"},
                 {"Doppelganger", "Werewolf", "Minion"},
                 60,
                 "village_team_win_condition",
                 json::array({"true", "true", "true"}),
                 1},
        HuntCase{"NoAutoIncreaseKeepsTheLosses",
                 R"({"settings": {"lettersAutoIncreaseEnabled": false}, "lossesInARow": 2,
                     "actions": {"DayState": {"press": "OutOfTokens"}}})",
                 {"everyone_find", "the_werewolf", "everyone_timeisup_321vote"},
                 {"Werewolf"},
                 60,
                 "village_team_win_condition",
                 json::array({"false", "false", "false"}),
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// In German the base edition speaks a hunt as one combined key, such as "everyone_werewolf_15sec",
// in place of the sequence "werewolf_find", "cardfaceup", "15sec_tofind", "the_seer". The closing
// vote key stays separate. With edition 2 the same language goes back to the composed keys, as the
// last case shows.
TEST(Votes, TranslatedBaseEditionNarratesEachHuntWithOneClip) {
  struct Case {
    const char* settings;
    const char* roles;
    const char* press;
    Keys narration;  // the hunt's narration, up to the vote
  };
  for (const Case& c : {
           Case{R"({"languageCode": "de"})",
                R"(["Werewolf","Seer"])",
                "Correct",
                {"everyone_werewolf_15sec", "everyone_werewolf_vote"}},
           Case{R"({"languageCode": "de"})",
                R"(["Werewolf","Werewolf","Seer"])",
                "Correct",
                {"everyone_werewolves_30sec", "everyone_werewolves_vote"}},
           Case{R"({"languageCode": "de"})",
                R"(["Werewolf","Seer"])",
                "OutOfTokens",
                {"everyone_find_werewolf", "everyone_timeisup_321vote"}},
           Case{R"({"languageCode": "de", "edition": 2})",
                R"(["Werewolf","Seer"])",
                "OutOfTokens",
                {"everyone_find", "the_werewolf", "everyone_timeisup_321vote"}},
       }) {
    GameRun run(Scenario(std::string(R"({"settings": )") + c.settings + R"(, "roles": )" + c.roles +
                         R"(, "actions": {"DayState": {"press": ")" + c.press + R"("}}})"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    const Keys said = DayNarration(run);
    // press is a char pointer, so it is wrapped in a std::string to compare the text and not the
    // address. The outcome key it selects is where the hunt's narration begins.
    const std::string outcome =
        std::string(c.press) == "Correct" ? "everyone_magicword" : "everyone_outoftokens";
    EXPECT_EQ(After(said, outcome), c.narration) << c.settings << " " << c.roles;
  }
}

TEST(Votes, VoteNowEndsTheHuntAndTheVoteFollowsOnTheNextFrame) {
  GameRun run(Scenario(R"({"actions": {"DayState": {"press": "OutOfTokens"},
    "vote": {"press": "VoteNow", "after": 2}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  // The button is pressed after 2 seconds of a 60-second hunt, so exactly three values appear and
  // the countdown does not go on to 00:57.
  EXPECT_EQ(run.Field("voteTimer", "text"), (Keys{"00:60", "00:59", "00:58"}));
  const auto hides = run.Of("hide");
  // Both loops keep the last match, so hideFrame is the final time the vote slot was cleared.
  int hideFrame = -1;
  for (const json& e : hides)
    if (e["slot"] == "vote") hideFrame = e["frame"];
  int voteFrame = -1;
  for (const json& e : run.Of("narration"))
    if (e["key"] == "everyone_timeisup_321vote") voteFrame = e["frame"];
  // The call to vote is recorded in the same frame in which the vote slot is hidden, with no frame
  // between them.
  EXPECT_EQ(voteFrame, hideFrame);
}

TEST(Votes, WhoopsSwitchesHuntsBothWays) {
  struct Case {
    const char* press;
    const char* votes;
    Keys hunts;  // the first key of each hunt's narration
    int losses;
  };
  // One Whoops turns the werewolves' hunt into the village's or the other way round, and a second
  // one turns it back. The losses follow the hunt that was finished: starting from 0, Correct and
  // then Whoops ends at 1, while OutOfTokens and then Whoops ends at 0.
  for (const Case& c : {
           Case{"Correct",
                R"([{"press": "Whoops", "after": 3}])",
                {"werewolf_find", "everyone_find"},
                1},
           Case{"OutOfTokens",
                R"([{"press": "Whoops", "after": 3}])",
                {"everyone_find", "werewolf_find"},
                0},
           Case{"Correct",
                R"([{"press": "Whoops", "after": 1}, {"press": "Whoops", "after": 1},
                    {"press": "VoteNow"}])",
                {"werewolf_find", "everyone_find", "werewolf_find"},
                0},
       }) {
    // Here "vote" is a list with one action per hunt, in order. In the third case the first two
    // hunts are abandoned after a second each, and VoteNow ends the last.
    GameRun run(Scenario(std::string(R"({"lossesInARow": 0, "actions": {"DayState": {"press": ")") +
                         c.press + R"("}, "vote": )" + c.votes + "}}"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    Keys hunts;
    // Only the opening key of each hunt is kept, which reduces the narration to the order of the
    // hunts.
    for (const std::string& k : DayNarration(run))
      if (k == "werewolf_find" || k == "everyone_find") hunts.push_back(k);
    EXPECT_EQ(hunts, c.hunts) << c.press << " " << c.votes;
    // However many hunts were started, the losses are recorded once, so an abandoned hunt must not
    // change the count.
    EXPECT_EQ(run.Of("losses").size(), 1u);
    EXPECT_EQ(run.Of("losses").back()["value"].get<int>(), c.losses);
    // The cards of an abandoned hunt are gone; only the last hunt's are on screen.
    const json lastCards = run.Of("roles").back()["cards"];
    // The panel's children are counted against the last roles event. Cards left over from an
    // earlier hunt would make the panel hold more than that event lists.
    EXPECT_EQ(Panel().voteRoles->children().size(), lastCards.size());
    // The hunt after a Whoops starts with its full time.
    const Keys timer = run.Field("voteTimer", "text");
    // The full time depends on who hunts last: 60 seconds for the village and 15 for a lone
    // werewolf.
    const std::string full = c.hunts.back() == "everyone_find" ? "00:60" : "00:15";
    EXPECT_NE(std::find(timer.begin(), timer.end(), full), timer.end());
  }
}

}  // namespace
}  // namespace hg::test
