// hushgrove-sim: scenario reading with field-naming errors, the command line and its exit
// status, the event lines, the idle stop, and the shipped scenarios played to their end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GameRun.h"
#include "Scenario.h"

namespace hg::test {
namespace {

// A malformed scenario must make ParseScenario return false and leave a reason that begins with
// the path of the offending field, then a colon. Each row carries one fault, so the reason can
// only be about that field.
TEST(Scenarios, BadFieldsAreNamed) {
  struct Case {
    const char* scenario;
    const char* error;  // the start of the reason
  };
  // Paths join object keys with dots and count array entries from zero, so "Sear" after a good
  // "Seer" is reported as roles[1]. The root has an empty path, which is why the reason for "[]"
  // starts with the colon, while text that is not JSON has no path at all.
  const Case cases[] = {
      {"{", "the scenario is not valid JSON"},
      {"[]", ": must be an object"},
      {R"({"setings": {}})", "setings: unknown field"},
      {R"({"settings": {"gameTimerr": 4}})", "settings.gameTimerr: is not a Settings member"},
      {R"({"settings": {"gameTimer": "4"}})", "settings.gameTimer: must be a whole number"},
      {R"({"settings": {"gameTimerEnabled": 1}})", "settings.gameTimerEnabled: must be true"},
      {R"({"settings": {"edition": 7}})", "settings.edition: must be 0 to 3"},
      {R"({"settings": {"enabledBuiltinLists": "Animals"}})",
       "settings.enabledBuiltinLists: must be an array of texts"},
      {R"({"roles": ["Seer", "Sear"]})", "roles[1]: must be a role name"},
      {R"({"roles": ["Mayor"]})", "roles[0]: the Mayor card is always added first"},
      {R"({"roles": "Seer"})", "roles: must be an array"},
      {R"({"words": {"Simple": ["a"]}})", "words.Simple: must be Easy, Medium, Hard or Ridiculous"},
      {R"({"words": {"Easy": ["a,b"]}})", "words.Easy[0]: a word cannot hold a comma"},
      {R"({"words": {"Easy": [1]}})", "words.Easy[0]: must be a text"},
      {R"({"chosenWords": "owl"})", "chosenWords: must be an array of texts"},
      {R"({"lossesInARow": -1})", "lossesInARow: must be at least 0"},
      {R"({"actions": {"SeerState": {}}})", "actions.SeerState: unknown field"},
      {R"({"actions": {"MayorState": {"tap": "Seer", "pick": -2}}})",
       "actions.MayorState.pick: must be at least 0"},
      {R"({"actions": {"MayorState": {"pick": 0, "after": -1}}})",
       "actions.MayorState.after: must be a number of seconds"},
      {R"({"actions": {"DoppelgangerState": {"tap": "Seer", "pick": 0}}})",
       "actions.DoppelgangerState.pick: unknown field"},
      {R"({"actions": {"WerewolfState": {"confirm": "yes"}}})",
       "actions.WerewolfState.confirm: must be true or false"},
      {R"({"actions": {"DayState": {"press": "Guessed"}}})",
       "actions.DayState.press: must be \"Correct\""},
      {R"({"actions": {"vote": [{"press": "VoteNow"}, {"press": "Later"}]}})",
       "actions.vote[1].press: must be \"VoteNow\""},
      {R"({"actions": {"pause": [{"at": 3}]}})", "actions.pause[0]: needs \"at\" and \"for\""},
      {R"({"pause": [{"at": 3, "for": "long"}]})", "pause[0].for: must be a number of seconds"},
      {R"({"actions": {"DayState": {"tokens": {"tap": "token_maybe"}}}})",
       "actions.DayState.tokens: must be an array"},
      {R"({"actions": {"DayState": {"tokens": [{"tap": "token_maybe", "undo": true}]}}})",
       "actions.DayState.tokens[0]: needs one of \"tap\" and \"undo\""},
      {R"({"actions": {"DayState": {"tokens": [{"times": 2}]}}})",
       "actions.DayState.tokens[0]: needs one of"},
      {R"({"actions": {"DayState": {"tokens": [{"tap": "token_maybe", "times": 0}]}}})",
       "actions.DayState.tokens[0].times: must be at least 1"},
      {R"({"actions": {"DayState": {"tokens": [{"undo": true, "times": 2}]}}})",
       "actions.DayState.tokens[0].times: goes with \"tap\""},
      {R"({"actions": {"DayState": {"tokens": [{"undo": false}]}}})",
       "actions.DayState.tokens[0].undo: must be true"},
      {R"({"actions": {"vote": {"point": 2}}})", "actions.vote.point: must be a player's name"},
      {R"({"actions": {"vote": {"point": {"role": "Sear"}}}})",
       "actions.vote.point.role: must be a role name"},
      {R"({"actions": {"vote": {"point": {"seat": 1}}}})",
       "actions.vote.point.seat: unknown field"},
      {R"({"settings": {"answerTokenCounts": {"token_yes_no": "5"}}})",
       "settings.answerTokenCounts: must be an object of whole numbers"},
      {R"({"deal": []})", "deal: must be an object"},
      {R"({"deal": {"dealer": "Anna"}})", "deal.dealer: unknown field"},
      {R"({"deal": {"players": "Anna"}})", "deal.players: must be an array of texts"},
      {R"({"deal": {"mayor": -1}})", "deal.mayor: must be at least 0"},
      {R"({"deal": {"mayor": true}})", "deal.mayor: must be a whole number"},
      {R"({"deal": {"seed": "7"}})", "deal.seed: must be a whole number"},
      {R"({"actions": {"DealState": {"peek": 1}}})", "actions.DealState.peek: unknown field"},
      {R"({"actions": {"DealState": {"look": "long"}}})",
       "actions.DealState.look: must be a number of seconds"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so an error left by the row before cannot satisfy the check.
    sim::Scenario s;
    std::string error;
    EXPECT_FALSE(sim::ParseScenario(c.scenario, &s, &error)) << c.scenario;
    // Searching backwards from position 0 can only match at the very start, so the result is 0 for
    // a prefix and npos otherwise. The wording after the listed part, such as what follows "must
    // be true", is left open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.scenario << " -> " << error;
  }
}

// One scenario touches settings, roles, words, losses and three kinds of action, and the test
// checks that each value lands in its own member.
TEST(Scenarios, FieldsAreRead) {
  sim::Scenario s;
  std::string error;
  // A failed parse ends the test here, since the checks below dereference the words and index into
  // the lists.
  ASSERT_TRUE(sim::ParseScenario(R"({
    "settings": {"edition": 2, "gameTimer": 11, "speedwordsEnabled": true},
    "roles": ["Werewolf", "Werewolf"], "words": {"Hard": ["owl"]}, "lossesInARow": 2,
    "actions": {"MayorState": {"tap": "Seer", "pick": 1, "after": 3},
                "vote": {"press": "Whoops"}, "pause": [{"at": 1, "for": 2}]}})",
                                 &s, &error))
      << error;
  // The edition is written as a number and read as the enum, so 2 becomes Deluxe.
  EXPECT_EQ(s.settings.edition, Edition::Deluxe);
  EXPECT_EQ(s.settings.gameTimer, 11);  // as stored, not clamped
  // Roles are a list, not a set: the same card named twice stays two cards.
  EXPECT_EQ(s.roles, (std::vector<Role>{Role::Werewolf, Role::Werewolf}));
  // Words are kept per difficulty, and the "Hard" key has to end up in the slot that Index gives
  // for Hard.
  EXPECT_EQ((*s.words)[Index(Difficulty::Hard)], std::vector<std::string>{"owl"});
  EXPECT_EQ(s.lossesInARow, 2);
  EXPECT_EQ(s.mayor.tap, Role::Seer);
  EXPECT_EQ(s.mayor.pick, 1);
  EXPECT_EQ(s.mayor.after, 3);
  // The vote is written here as a lone object, while the faulty scenarios above also use an array.
  // A lone object reads as a list of one.
  ASSERT_EQ(s.votes.size(), 1u);
  EXPECT_EQ(s.votes[0].press, sim::VotePress::Whoops);
  // The vote gives no "after", so it takes the default delay, unlike the Mayor's explicit 3 above.
  EXPECT_EQ(s.votes[0].after, sim::kDefaultAfter);
  ASSERT_EQ(s.pauses.size(), 1u);
  EXPECT_EQ(s.pauses[0].duration, 2);
}

// Giving a deal is enough to set dealRoles, with no entry under settings. The three parses share
// one Scenario on purpose, so that leftovers from an earlier parse would show.
TEST(Scenarios, ADealTurnsTheSwitchOn) {
  sim::Scenario s;
  std::string error;
  ASSERT_TRUE(sim::ParseScenario(R"({"deal": {"players": ["Anna", ""], "mayor": 1, "seed": 7}})",
                                 &s, &error))
      << error;
  ASSERT_TRUE(s.deal);
  EXPECT_TRUE(s.settings.dealRoles);
  // An empty name is kept rather than dropped, because dropping it would shift the seats after it.
  EXPECT_EQ(s.deal->players, (std::vector<std::string>{"Anna", ""}));
  // A number for the mayor is a seat counted from zero, and a text is a name. The two go to
  // separate members, mayorSeat and mayorName.
  EXPECT_EQ(s.deal->mayorSeat, 1);
  EXPECT_EQ(s.deal->seed, 7u);
  ASSERT_TRUE(sim::ParseScenario(R"({"deal": {"mayor": "Ben"}})", &s, &error)) << error;
  EXPECT_EQ(s.deal->mayorName, "Ben");
  // The Scenario still holds Ben's deal at this point, so an empty object must clear both the deal
  // and the switch it turned on.
  ASSERT_TRUE(sim::ParseScenario("{}", &s, &error)) << error;
  EXPECT_FALSE(s.deal);
  EXPECT_FALSE(s.settings.dealRoles);
}

// With the roles dealt on the phone the Mayor is still woken and still picks the word, but taps
// no card: the night plays on with the card the deal gave them.
TEST(Simulator, ADealtMayorTapsNoCardAndTheNightUsesTheDeal) {
  struct Case {
    const char* deal;
    const char* mayor;  // the Mayor's name, when the scenario picks one
  };
  // The first two rows leave the Mayor to the deal and differ only in the seed. The other two
  // choose by name and by seat, where seat 1 has no name and must be announced as "Player 2".
  const Case cases[] = {
      {R"({"players": ["Anna", "Ben", "Cleo"], "seed": 7})", nullptr},
      {R"({"players": ["Anna", "Ben", "Cleo"], "seed": 8})", nullptr},
      {R"({"players": ["Anna", "Ben", "Cleo"], "mayor": "Ben"})", "Ben"},
      {R"({"players": ["Anna", "", "Cleo"], "mayor": 1})", "Player 2"},
  };
  for (const Case& c : cases) {
    GameRun run(Scenario(std::string(R"({"deal": )") + c.deal + "}"));
    ASSERT_EQ(run.Play(), 0) << c.deal << ": " << run.error;
    const std::vector<json> deals = run.Of("deal");
    ASSERT_EQ(deals.size(), 1u) << c.deal;
    const std::vector<std::string> names = deals[0]["players"];
    const std::vector<std::string> roles = deals[0]["roles"];
    const std::string mayor = deals[0]["mayor"];
    ASSERT_EQ(roles.size(), 3u);
    // Sorting a copy lets the three cards be compared whatever order they were dealt in. The
    // original must stay in seat order, because it is indexed by seat at the end.
    std::vector<std::string> sorted = roles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"MaleVillager", "Seer", "Werewolf"})) << c.deal;
    if (c.mayor) EXPECT_EQ(mayor, c.mayor) << c.deal;
    // Names and roles run in parallel by seat, so the position of the Mayor's name is also the
    // position of their card. An unknown name would give 3, one past the end, and the assertion
    // below stops the test before roles is indexed with it.
    const size_t seat =
        static_cast<size_t>(std::find(names.begin(), names.end(), mayor) - names.begin());
    ASSERT_LT(seat, names.size()) << c.deal;

    const std::vector<std::string> mayorNarration = run.NarrationIn("MayorState");
    EXPECT_EQ(mayorNarration.front(), "mayor_wake") << c.deal;
    EXPECT_NE(std::find(mayorNarration.begin(), mayorNarration.end(), "mayor_tapword"),
              mayorNarration.end())
        << c.deal;
    // This reminder is what a Mayor who never taps a card gets to hear, so its absence shows that
    // the night did not wait for a tap.
    EXPECT_EQ(std::find(mayorNarration.begin(), mayorNarration.end(), "mayor_roledelay"),
              mayorNarration.end())
        << c.deal;
    for (const json& e : run.In("MayorState")) EXPECT_NE(e["ev"], "roles") << c.deal;
    EXPECT_TRUE(run.Pushed("DayState")) << c.deal;
    const Session& session = run.session();
    // Asserted first because the next check reads through the pointer.
    ASSERT_NE(session.mayorsSecretRole, nullptr) << c.deal;
    // The session's secret role has to be the very card dealt to the Mayor's seat: with "Ben" as
    // Mayor that is seat 1, so roles[1].
    EXPECT_EQ(RoleName(session.mayorsSecretRole->role), roles[seat]) << c.deal;
  }
}

// The phone goes round the table in seat order before the night: each player holds up the card
// the deal gave them, only the Mayor's says so, and the night starts once the last has looked.
TEST(Simulator, EveryPlayerLooksAtTheirOwnCardInTurnBeforeTheNight) {
  // The game is played with the default timing and then with a look of 3 and an "after" of 1, and
  // the expectations are the same for both. The fragment is pasted in after the deal's closing
  // brace, so it has to begin with a comma.
  for (const char* look : {"", R"(, "actions": {"DealState": {"look": 3, "after": 1}})"}) {
    GameRun run(Scenario(
        std::string(R"({"deal": {"players": ["Anna", "Ben", "Cleo"], "mayor": "Ben", "seed": 3})") +
        look + "}"));
    ASSERT_EQ(run.Play(), 0) << look << ": " << run.error;
    // With no deal event, at() throws and fails the test, where plain indexing would read past the
    // end.
    const json deal = run.Of("deal").at(0);
    const std::vector<json> looks = run.Of("look");
    ASSERT_EQ(looks.size(), 3u) << look;
    for (size_t seat = 0; seat < 3; ++seat) {
      EXPECT_EQ(looks[seat]["player"], deal["players"][seat]) << look;
      EXPECT_EQ(looks[seat]["role"], deal["roles"][seat]) << look;
      // Ben was named Mayor and sits in seat 1, so only the second look may carry the mark.
      EXPECT_EQ(looks[seat]["mayor"], seat == 1) << look;
    }
    // The loop above fixed the looks in seat order, so Cleo's is the last, and her time alone
    // stands for the whole table.
    EXPECT_LT(run.TimeOf("look", "player", "Cleo"), run.TimeOf("state", "name", "NightState"))
        << look;
    // Comparing the whole list also proves that nothing else is spoken while the phone goes round.
    const std::vector<std::string> before = run.NarrationIn("DealState");
    EXPECT_EQ(before, std::vector<std::string>{"deal_everyone_seen"}) << look;
  }
}

// Play has to return 1 and the reason must match in full, not just at its start as with the field
// errors above.
TEST(Simulator, ADealThatCannotBeMadeStopsTheGameWithAReason) {
  struct Case {
    const char* deal;
    const char* error;
  };
  // Seats count from zero, so a table of three has seats 0 to 2, and a mayor of 3 is the first
  // value out of range.
  const Case cases[] = {
      {R"({"players": ["Anna", "Ben", "Cleo"], "mayor": "Zed"})",
       "deal.mayor: nobody at the table is called Zed"},
      {R"({"players": ["Anna", "Ben", "Cleo", "Dan"]})", "deal: 4 players cannot be dealt 3 cards"},
      {R"({"players": ["Anna", "Ben", "Cleo"], "mayor": 3})",
       "deal.mayor: seat 3 but the table has 3 players"},
  };
  for (const Case& c : cases) {
    GameRun run(Scenario(std::string(R"({"deal": )") + c.deal + "}"));
    EXPECT_EQ(run.Play(), 1) << c.deal;
    EXPECT_EQ(run.error, c.error) << c.deal;
  }
}

TEST(Simulator, ActionsThatDoNotFitTheGameStopItWithAReason) {
  struct Case {
    const char* patch;
    const char* error;
  };
  // Each value is well formed and fails only against the game being played. Indexes count from
  // zero: letter 1 of "x-ray" is the hyphen, and "owl" has letters 0 to 2, so 3 is past its end. A
  // pick of 3 likewise exceeds the two candidates on offer.
  for (
      const Case& c : {
          Case{R"({"actions": {"MayorState": {"tap": "Thing"}}})",
               "actions.MayorState.tap: no card of role Thing is offered"},
          Case{R"({"actions": {"MayorState": {"tap": "Seer", "pick": 3}}})",
               "actions.MayorState.pick: 3 but only 2 candidates are offered"},
          Case{
              R"({"settings": {"edition": 2, "speedwordsEnabled": true}, "words": {"Easy": ["x-ray"]},
                    "actions": {"WerewolfState": {"letter": 1}}})",
              "actions.WerewolfState.letter: \"-\" cannot be tapped"},
          Case{
              R"({"settings": {"edition": 2, "speedwordsEnabled": true}, "words": {"Easy": ["owl"]},
                    "actions": {"WerewolfState": {"letter": 3}}})",
              "actions.WerewolfState.letter: 3 but the word has 3 letters"},
      }) {
    GameRun run(Scenario(c.patch));
    EXPECT_EQ(run.Play(), 1) << c.patch;
    EXPECT_EQ(run.error, c.error);
  }
}

// A scenario's words make a built-in list that marks no names: the first-letter rule tells them,
// so "no proper nouns" and "only proper nouns" both leave the Mayor words to pick.
TEST(Simulator, ScenarioWordsTellTheirNamesByTheFirstLetter) {
  struct Case {
    int wordChoice;
    std::vector<std::string> candidates;
  };
  // Two of the four words begin with a capital. Choice 1 must leave the two lower-case words and
  // choice 2 the two capitalised ones.
  for (const Case& c : {Case{1, {"owl", "yak"}}, Case{2, {"Paris", "Rome"}}}) {
    GameRun run(Scenario(R"({"settings": {"wordChoice": )" + std::to_string(c.wordChoice) +
                         R"(}, "words": {"Easy": ["owl", "Paris", "yak", "Rome"]}})"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    ASSERT_EQ(run.Of("candidates").size(), 1u) << c.wordChoice;
    std::vector<std::string> words = run.Of("candidates")[0]["Easy"];
    // The expected lists are written in sorted order, so the check does not depend on the order in
    // which the words were offered.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, c.candidates) << c.wordChoice;
    EXPECT_TRUE(run.Pushed("DayState")) << c.wordChoice;  // the Mayor picked one
  }
}

TEST(Simulator, StopsThirtySecondsAfterTheLastEventWhenNobodyActs) {
  GameRun run(Scenario(R"({"actions": null})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  // The Mayor never taps: the reminder is the last thing that happens.
  EXPECT_EQ(run.Narration().back(), "mayor_roledelay");
  const double last = run.events.back()["t"];
  // The engine's clock when Play returned, less the time of the last event, is how long the game
  // sat idle before it was stopped. An idle stop counts as a normal end, so Play still returned 0.
  EXPECT_NEAR(run.app().engine.time().unscaledTime - last, 30.0, 0.05);
}

// The same scenario is played twice, once as it is and once with a 45 second pause at 12 seconds.
// The narration must not change, and the line closing the Seer's turn must come 45 seconds later.
TEST(Simulator, PauseActionHoldsTheGameClock) {
  const char* patch = R"({"roles": ["Werewolf", "Seer"], "words": {"Easy": ["owl"]},
    "actions": {"DayState": {"press": "Correct", "after": 1}, "vote": {"press": "VoteNow"}}})";
  // Declared outside the block so that the results outlive the plain game, which must be destroyed
  // before the second one is built.
  std::vector<std::string> narration;
  double seerClose = 0;
  {
    GameRun plain(Scenario(patch));  // one game scene at a time: its root is a single instance
    ASSERT_EQ(plain.Play(), 0) << plain.error;
    narration = plain.Narration();
    seerClose = plain.TimeOf("narration", "key", "seer_close");
  }
  // The finished scenario is parsed again so that only the pause is added and everything else
  // stays identical between the two runs.
  json paused = json::parse(Scenario(patch));
  paused["pause"] = json::parse(R"([{"at": 12, "for": 45}])");  // during the Seer's look
  GameRun run(paused.dump());
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.Narration(), narration);
  // Longer than the idle stop: a pause of the scenario's own is not idleness.
  EXPECT_NEAR(run.TimeOf("narration", "key", "seer_close") - seerClose, 45.0, 0.1);
}

// ---- The command ----

struct Command {
  // Stays -1 when the command could not be started or did not exit normally. Real exit statuses
  // are never negative, so the two cannot be confused.
  int status = -1;
  // Lines of standard output come first, each with its newline, followed by the lines of standard
  // error marked with a "stderr: " prefix.
  std::vector<std::string> out;
};

// Runs the built simulator through the shell and collects its status and output. The arguments are
// pasted in as they are, so one string can hold several flags and a path, split at spaces.
Command RunSim(const std::string& args) {
  // popen gives back standard output only, so standard error goes through a file. The process id
  // in its name keeps test binaries running side by side from overwriting each other's.
  const std::string stderrFile = (std::filesystem::temp_directory_path() /
                                  ("hushgrove-sim-test-" + std::to_string(getpid()) + ".err"))
                                     .string();
  const std::string cmd =
      std::string(HUSHGROVE_BINARY_DIR) + "/tools/sim/hushgrove-sim " + args + " 2>" + stderrFile;
  Command c;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return c;
  // fgets returns at most 8191 characters a call, so an event line has to be shorter than that to
  // arrive as one entry.
  char line[8192];
  while (std::fgets(line, sizeof line, pipe)) c.out.push_back(line);
  // pclose waits for the command to end, so the error file is complete when it is read below. It
  // returns a wait status, from which the exit code still has to be extracted.
  const int raw = pclose(pipe);
  c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(stderrFile);
  std::string text;
  while (std::getline(err, text)) c.out.push_back("stderr: " + text);
  return c;
}

// Puts a scenario into a temporary file and returns its path for the command line. A second call
// with the same name replaces the first file.
std::string Write(const std::string& name, const std::string& text) {
  // Per process: test binaries of several builds may run at the same time.
  const std::string path =
      (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anyone gets the path.
  std::ofstream(path) << text;
  return path;
}

// Status 1 means the scenario could not be read or accepted, and 2 means the command line itself
// was wrong.
TEST(Command, ExitStatusAndOneLineReasons) {
  struct Case {
    std::string args;
    int status;
    std::string stderrStart;
  };
  // This scenario is faulty by itself and is reused in the option rows. Their status of 2 instead
  // of 1 shows that a bad option takes precedence over a bad scenario.
  const std::string bad = Write("hg-bad.json", R"({"roles": ["Sear"]})");
  for (const Case& c : {
           Case{bad, 1, "stderr: hushgrove-sim: " + bad + ": roles[0]: must be a role name"},
           Case{"/nonexistent/scenario.json", 1,
                "stderr: hushgrove-sim: /nonexistent/scenario.json: cannot be read"},
           Case{"", 2, "stderr: hushgrove-sim: no scenario given"},
           Case{"--speed 2 " + bad, 2, "stderr: hushgrove-sim: unknown option --speed"},
           Case{"--seed x " + bad, 2, "stderr: hushgrove-sim: --seed: not a number: x"},
           Case{"--frame-seconds 0 " + bad, 2, "stderr: hushgrove-sim: --frame-seconds must be"},
       }) {
    const Command r = RunSim(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    ASSERT_FALSE(r.out.empty()) << c.args;
    // Standard output is stored ahead of standard error, so this also fails if the command printed
    // any event before giving its reason.
    EXPECT_EQ(r.out[0].rfind(c.stderrStart, 0), 0u) << c.args << " -> " << r.out[0];
  }
}

TEST(Command, PrintsOneJsonEventPerLineWithTimeAndFrame) {
  const std::string path = Write("hg-short.json", Scenario(R"({"words": {"Easy": ["owl"]},
    "actions": {"DayState": {"press": "Correct"}, "vote": {"press": "VoteNow"}}})"));
  const Command r = RunSim("--seed 7 --clip-seconds 0.5 --frame-seconds 0.05 " + path);
  ASSERT_EQ(r.status, 0);
  // Guards the loop below, which would pass without checking anything if there were no lines.
  ASSERT_GT(r.out.size(), 20u);
  double lastT = 0;
  int lastFrame = 0;
  std::set<std::string> kinds;
  for (const std::string& line : r.out) {
    // Without exceptions, a bad line comes back as a discarded value and can be shown in the
    // failure. Text on standard error fails here too, since its prefix is not JSON.
    const json e = json::parse(line, nullptr, false);
    ASSERT_FALSE(e.is_discarded()) << line;
    ASSERT_TRUE(e.contains("t") && e.contains("frame") && e.contains("ev")) << line;
    EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;  // t, frame, ev lead every line
    EXPECT_LT(line.find(",\"frame\":"), line.find(",\"ev\":")) << line;
    // Equal values are allowed, because several events may fall in the same frame. Time and frame
    // must only never go backwards.
    EXPECT_GE(e["t"].get<double>(), lastT);
    EXPECT_GE(e["frame"].get<int>(), lastFrame);
    lastT = e["t"];
    lastFrame = e["frame"];
    kinds.insert(e["ev"].get<std::string>());
    // The opening {"t": is five characters long, so the number runs from index 5 to the first
    // comma. It is checked as text because parsing would lose trailing zeros: "0.550" has 5
    // characters with its point at index 1, and 5 - 1 = 4 is the point plus three digits.
    const std::string t = line.substr(5, line.find(',') - 5);
    EXPECT_EQ(t.size() - t.find('.'), 4u) << line;  // three decimals
  }
  // The flags set the clock: the first clip (0.5 s, loaded in one 0.05 s frame) ends 0.55 s
  // after it was asked for.
  double spoken = -1, hidden = -1;
  // Finds the first narration and then the first hide after it. Negative means not found yet,
  // since 0 is a possible time, and if either is missing the difference cannot come out at 0.55.
  for (const std::string& line : r.out) {
    const json e = json::parse(line);
    if (spoken < 0 && e["ev"] == "narration") spoken = e["t"];
    if (spoken >= 0 && hidden < 0 && e["ev"] == "hide") hidden = e["t"];
  }
  EXPECT_NEAR(hidden - spoken, 0.55, 0.001);
  // Each of these kinds must occur at least once in a short game, and other kinds may occur as
  // well.
  for (const char* k : {"scene", "state", "narration", "caption", "hide", "buttons", "candidates",
                        "magicWord", "timer", "voteTimer", "roles", "losses", "log"})
    EXPECT_TRUE(kinds.count(k)) << k;
}

// Each scenario file in the content folder is played by the real command with its default flags,
// so a newly added file is covered without touching this test.
TEST(Command, EveryShippedScenarioPlaysToItsEnd) {
  const std::filesystem::path dir =
      std::filesystem::path(HUSHGROVE_SOURCE_DIR) / "content/scenarios";
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const Command r = RunSim(entry.path().string());
    EXPECT_EQ(r.status, 0) << entry.path();
    ASSERT_FALSE(r.out.empty()) << entry.path();
    // The last entry is an event only if standard error stayed empty, because its lines are
    // appended after the output.
    const json last = json::parse(r.out.back(), nullptr, false);
    EXPECT_EQ(last["ev"], "buttons") << entry.path() << ": " << r.out.back();
    // Exit status 0 is not enough, as a game stopped for idleness also ends normally. The last
    // event must offer Play again, and a missing field counts as false.
    EXPECT_TRUE(last.value("playAgain", false)) << entry.path();
    ++played;
  }
  // An empty folder would otherwise pass without playing anything.
  EXPECT_GE(played, 1);
}

}  // namespace
}  // namespace hg::test
