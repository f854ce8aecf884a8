// A game played without narration while the narration pack is still downloading (the table chose
// not to wait for it): each line is shown for as long as it takes to read, no clip is waited for,
// and nothing is reported missing.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "presentation/NarrationPlayer.h"

namespace hg::test {
namespace {

TEST(NarrationDownload, WithoutNarrationTheNightGoesOnAtReadingSpeedWithoutTheClips) {
  GameRun run(Scenario(R"({"settings": {"narrationEnabled": false}})"));
  run.app().localization.clipsProgress = 0.4f;
  run.app().localization.stallClipLoads = true;
  EXPECT_EQ(run.Play(), 0) << run.error;
  EXPECT_TRUE(run.app().localization.clipRequests.empty());
  for (const std::string& level : run.Field("log", "level")) EXPECT_NE(level, "error");
  // The night's first line is waited out for its reading time, not the clip-load limit.
  const auto narration = run.Of("narration");
  ASSERT_GE(narration.size(), 2u);
  const std::string first = run.app().localization.SpeechText(narration[0]["key"]);
  EXPECT_NEAR(narration[1]["t"].get<double>() - narration[0]["t"].get<double>(),
              NarrationPlayer::ReadingTime(first), 0.2);
}

}  // namespace
}  // namespace hg::test
