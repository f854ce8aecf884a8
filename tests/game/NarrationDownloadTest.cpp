// Narration that is not there: a game played without narration while the pack is still
// downloading or did not arrive (the table chose not to wait for it), and a narrated game whose
// recordings are missing. Either way each line is shown for as long as it takes to read, no
// prompt flashes past, and only a missing recording of a narrated game is reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameRun.h"
#include "night/Game.h"
#include "presentation/NarrationPlayer.h"

namespace hg::test {
namespace {

// The time from the night's first line to the next one.
double FirstLineSeconds(const GameRun& run) {
  const auto narration = run.Of("narration");
  if (narration.size() < 2) return -1;
  return narration[1]["t"].get<double>() - narration[0]["t"].get<double>();
}

TEST(NarrationDownload, EveryLineWithoutItsClipWaitsItsReadingTime) {
  struct Case {
    const char* what;
    bool narrationEnabled;
    std::function<void(HeadlessLocalization&)> setUp;
    bool asksForClips, reportsMissing;
  };
  const Case cases[] = {
      {"played without narration while the pack downloads", false,
       [](HeadlessLocalization& l) {
         l.clipsProgress = 0.4f;
         l.stallClipLoads = true;
       },
       false, false},
      {"played without narration after the pack did not arrive", false,
       [](HeadlessLocalization& l) {
         l.clipsProgress = 0.4f;
         l.clipsFailure = Localization::Failure::Offline;
         l.stallClipLoads = true;
       },
       false, false},
      {"narrated, the recording is missing", true,
       [](HeadlessLocalization& l) { l.missingClips.insert("male_everyone_close"); }, true, true},
  };
  for (const Case& c : cases) {
    GameRun run(Scenario(std::string(R"({"settings": {"narrationEnabled": )") +
                         (c.narrationEnabled ? "true" : "false") + "}}"));
    c.setUp(run.app().localization);
    EXPECT_EQ(run.Play(), 0) << c.what << ": " << run.error;
    EXPECT_EQ(run.app().localization.clipRequests.empty(), !c.asksForClips) << c.what;
    const std::vector<std::string> log = run.Field("log", "text");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Could not play audio clip: everyone_close"),
              c.reportsMissing ? 1 : 0)
        << c.what;
    const std::string first = run.app().localization.GetString("everyone_close", {});
    EXPECT_EQ(run.Narration().at(0), "everyone_close") << c.what;
    EXPECT_NEAR(FirstLineSeconds(run), NarrationPlayer::ReadingTime(first), 0.1) << c.what;
  }
}

// The reading time of a line without its clip stops with the game clock: a pause in it holds the
// night as a paused clip does.
TEST(NarrationDownload, APauseHoldsALineWithoutItsClip) {
  GameRun run(Scenario());
  run.app().localization.missingClips.insert("male_everyone_close");
  run.Start();
  ASSERT_TRUE(run.StepUntil([&] { return !run.Narration().empty(); }));
  Game* game = RunningGame();
  ASSERT_NE(game, nullptr);
  run.StepSeconds(0.2);
  game->PauseAudio();
  run.StepSeconds(10);
  EXPECT_EQ(run.Narration().size(), 1u);
  game->UnpauseAudio();
  const std::string first = run.app().localization.GetString("everyone_close", {});
  ASSERT_TRUE(run.StepUntil([&] { return run.Narration().size() > 1; }));
  EXPECT_NEAR(FirstLineSeconds(run), NarrationPlayer::ReadingTime(first) + 10, 0.1);
}

}  // namespace
}  // namespace hg::test
