// A game asks for frames only when something is due: the day timer's next second when its shown
// number changes, a playing clip's end, nothing at all while paused (until the resume tap).
#include <gtest/gtest.h>

#include "GameRun.h"
#include "model/PlayTime.h"
#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

double Due(GameRun& run) {
  return run.app().host.NextFrameDue(1, false);
}

GamePanel& Panel() {
  return *RunningGame()->gamePanel;
}

TEST(FrameDue, TheDayTimerAsksForItsNextSecondAndShowsItThen) {
  GameRun run(Scenario());
  run.Start();
  ASSERT_TRUE(run.StepUntil([&] { return run.Of("timer").size() >= 2; }));
  for (int second = 0; second < 5; ++second) {
    SCOPED_TRACE(second);
    // The frame after a change is asked for at once (it may have moved something on); then the
    // loop may sleep until the next second.
    double due = Due(run);
    for (int i = 0; i < 3 && due == 0; ++i) {
      run.app().Step();
      due = Due(run);
    }
    ASSERT_GT(due, 0.5);
    ASSERT_LE(due, 1.0);
    const size_t shown = run.Of("timer").size();
    double waited = 0;
    while (run.Of("timer").size() == shown && waited < 2) {
      run.app().Step();
      waited += kFrame;
    }
    EXPECT_NEAR(waited, due, 1.5 * kFrame);
  }
}

TEST(FrameDue, APausedGameAsksForNoFrameUntilTheResumeTap) {
  struct Case {
    const char* what;
    std::function<bool(GameRun&)> at;
  };
  const Case cases[] = {
      {"in the day, its timer running", [](GameRun& r) { return r.Of("timer").size() >= 3; }},
      {"at night, a clip playing", [](GameRun& r) { return !r.NarrationIn("SeerState").empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(Scenario());
    run.Start();
    ASSERT_TRUE(run.StepUntil([&] { return c.at(run); }));
    run.StepSeconds(0.3);
    EXPECT_LT(Due(run), 1.5) << "a game running asks for frames";
    ASSERT_TRUE(run.app().Tap(Panel().pauseButton));
    run.app().Step(2);
    EXPECT_EQ(Due(run), kNoFrameDue);
    run.StepSeconds(5);
    EXPECT_EQ(Due(run), kNoFrameDue);
    ASSERT_TRUE(run.app().Tap(Panel().resumeButton));
    EXPECT_EQ(Due(run), 0);
    run.app().Step(2);
    EXPECT_LT(Due(run), 1.5);
  }
}

}  // namespace
}  // namespace hg::test
