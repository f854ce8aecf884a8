// Faults the game must not have: a Doppelganger that copied a Mason or a Werewolf stays in the
// masons or werewolves for the next game after Play again; a narration clip that never loads
// holds the night for ever; two quick taps on two candidate words put both into the played words.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "model/ChosenWords.h"
#include "model/Session.h"
#include "night/MayorState.h"
#include "presentation/NarrationPlayer.h"

namespace hg::test {
namespace {

using Keys = std::vector<std::string>;

struct Replay {
  const char* copy;
  const char* roles;
  const char* turn;  // the state whose narration shows the count
  Keys narration;
};

TEST(Faults, PlayAgainStartsWithTheCardsAsTheSetupMadeThem) {
  for (const Replay& c : {Replay{"Werewolf",
                                 R"(["Doppelganger","Werewolf","Seer","Minion"])",
                                 "WerewolfState",
                                 {"werewolves_wake", "werewolves_close"}},
                          Replay{"Mason",
                                 R"(["Doppelganger","Mason","Seer","Werewolf"])",
                                 "MasonState",
                                 {"mason_wake", "mason_close"}}}) {
    GameRun run(Scenario(
        std::string(R"({"settings": {"edition": 2}, "roles": )") + c.roles +
        R"(, "actions": {"MayorState": {"tap": "Seer"},
                            "DoppelgangerState": {"tap": ")" +
        c.copy + R"("}, "DayState": {"press": "Correct"}, "vote": {"press": "VoteNow"}}})"));
    ASSERT_EQ(run.Play(), 0) << run.error;
    EXPECT_EQ(run.NarrationIn(c.turn), c.narration) << c.copy;
    const int werewolves = run.session().WerewolfCount(), masons = run.session().MasonCount();
    const size_t firstGame = run.events.size();
    ASSERT_EQ(run.runner().PlayAgain(&run.error), 0) << run.error;
    // The second night appended the Doppelganger once more, to the setup's cards only.
    EXPECT_EQ(run.session().WerewolfCount(), werewolves) << c.copy;
    EXPECT_EQ(run.session().MasonCount(), masons) << c.copy;
    std::vector<json> second(run.events.begin() + static_cast<long>(firstGame), run.events.end());
    run.events = second;
    EXPECT_EQ(run.NarrationIn(c.turn), c.narration) << c.copy << " in the second game";
  }
}

TEST(Faults, PlayAgainLeavesEveryOtherCardInPlay) {
  GameRun run(Scenario(R"({"settings": {"edition": 2},
    "roles": ["Doppelganger","Werewolf","Werewolf","Mason","Mason","Seer"],
    "actions": {"MayorState": {"tap": "Seer"}, "DoppelgangerState": {"tap": "Werewolf"},
                "DayState": {"press": "Correct"}, "vote": {"press": "VoteNow"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_EQ(run.session().WerewolfCount(), 3);
  ASSERT_EQ(run.runner().PlayAgain(&run.error), 0) << run.error;
  EXPECT_EQ(run.session().WerewolfCount(), 3);  // two cards and the Doppelganger copying again
  EXPECT_EQ(run.session().MasonCount(), 2);
  EXPECT_EQ(run.session().playerRoles.size(), 6u);
}

TEST(Faults, AClipThatNeverLoadsCountsAsMissingAfterFiveSecondsAndIsThenRead) {
  GameRun run(Scenario());
  run.app().localization.stallClipLoads = true;
  run.Start();
  ASSERT_TRUE(run.StepUntilState("MayorState"));
  const double missing = run.TimeOf("log", "text", "Could not play audio clip: everyone_close");
  EXPECT_NEAR(missing, 5.0, 0.05);
  const std::string caption = run.app().localization.GetString("everyone_close", {});
  EXPECT_NEAR(run.TimeOf("state", "name", "MayorState"),
              missing + NarrationPlayer::ReadingTime(caption), 0.05);
}

// Taps on two candidates within one frame: the later one is the magic word, and only it is
// played, so the other is offered again in later games.
TEST(Faults, TwoQuickTapsOnTwoWordsPlayOnlyTheMagicWord) {
  GameRun run(Scenario(R"({"words": {"Easy": ["backpack", "lantern"]},
                           "actions": {"MayorState": {"tap": "Seer"}}})"));
  run.Start();
  MayorState* mayor = nullptr;
  ASSERT_TRUE(run.StepUntil([&] {
    mayor = run.app().engine.FindComponent<MayorState>();
    return mayor && mayor->magicWordButtons.size() == 2 && mayor->magicWordChoicesPanel->active();
  }));
  std::vector<std::string> played = run.app().context.records.chosenWords.GetList();
  std::vector<std::string> words;
  for (const auto& b : mayor->magicWordButtons) {
    words.push_back(b->Text());
    Element* e = b->button();
    run.app().engine.QueueInput([e] {
      e->Press();
      e->Release();
      e->Click();
    });
  }
  run.app().Step();
  ASSERT_TRUE(run.StepUntil([&] { return run.session().magicWord.has_value(); }, 5));
  EXPECT_EQ(*run.session().magicWord, words[1]);
  played.push_back(words[1]);
  EXPECT_EQ(run.app().context.records.chosenWords.GetList(), played);
  EXPECT_TRUE(run.StepUntilState("SeerState"));
  EXPECT_EQ(run.app().context.records.chosenWords.GetList(), played);
  run.app().context.records.chosenWords.Load();  // the stored history is the one to compare
  EXPECT_EQ(run.app().context.records.chosenWords.GetList(), played);
}

}  // namespace
}  // namespace hg::test
