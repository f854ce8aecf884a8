// The pausable game clock.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessApp.h"
#include "model/PlayTime.h"

namespace hg {
namespace {

// Checks a clock component that derives a fixed step from the display settings and can stop game
// time. The first test feeds Tick by hand; the second lets whole engine frames drive it and
// compares the totals before, during and after a pause.
TEST(PlayTimeTest, FixedStepFollowsTheDisplayRate) {
  struct Case {
    float refresh;
    int vsync;
    int target;
    float expectedFixed;
  };
  // With vsync on, the step is vsync divided by refresh: 60 and 2 give 2/60 s. With it off, the
  // target rate decides: 30 gives 1/30 s, and -1 gives 0.
  const Case cases[] = {
      {60, 1, -1, 0.016666668f},     {30, 1, -1, 2 * 0.016666668f},
      {60, 2, -1, 2 * 0.016666668f}, {60, 0, -1, 0},
      {60, 0, 30, 2 * 0.016666668f},
  };
  HeadlessApp app;
  Object* o = app.engine.CreateObject("PlayTime");
  PlayTime* clock = o->AddComponent<PlayTime>();
  app.engine.Instantiate(o);
  for (const Case& c : cases) {
    clock->Tick(0.05f, 0.05f, c.refresh, c.vsync, c.target);
    EXPECT_FLOAT_EQ(clock->deltaTimeFixed, c.expectedFixed) << c.refresh << "/" << c.vsync;
    // 0.05 s is three frames of 1/60 s, whatever the display's rate.
    EXPECT_NEAR(clock->deltaFrameCount, 3.0f, 1e-5);
  }
}

TEST(PlayTimeTest, PauseStopsTimeAndTotalsAndEveryCallRaisesItsEvent) {
  HeadlessApp app;
  Object* o = app.engine.CreateObject("PlayTime");
  PlayTime* clock = o->AddComponent<PlayTime>();
  app.engine.Instantiate(o);
  int pauses = 0, resumes = 0;
  clock->onPause.Add([&] { ++pauses; });
  clock->onUnpause.Add([&] { ++resumes; });
  app.frameSeconds = 0.05f;
  app.Step(2);
  const float before = clock->TotalFrameCount();
  EXPECT_NEAR(before, 6.0f, 1e-4);
  clock->Pause();
  // Pauses don't nest: the event is raised again, yet one Resume is enough.
  clock->Pause();
  app.Step(5);
  EXPECT_EQ(clock->DeltaTime(), 0.0f);
  EXPECT_EQ(clock->DeltaFrameCount(), 0.0f);
  EXPECT_EQ(clock->TotalFrameCount(), before);
  EXPECT_FLOAT_EQ(clock->deltaTime, 0.05f);  // the sources keep updating while paused
  clock->Resume();
  app.Step();
  EXPECT_NEAR(clock->TotalFrameCount(), before + 3.0f, 1e-4);
  EXPECT_EQ(pauses, 2);
  EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace hg
