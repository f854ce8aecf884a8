// When the core says it next needs a frame (AppHost::NextFrameDue), and that a host sleeping for
// that long loses no time: timers, polls, conditions, input, keys, sounds and the test time scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "frame/Engine.h"
#include "frame/Routine.h"
#include "presentation/HoldTimeButton.h"
#include "presentation/LongClickButton.h"

namespace hg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Owner : Component {};

class NextFrameDueTest : public ::testing::Test {
 protected:
  HeadlessApp app;
  Owner* owner = nullptr;
  void SetUp() override {
    Object* o = app.engine.CreateObject("owner");
    owner = o->AddComponent<Owner>();
    app.engine.Instantiate(o);
    app.Step();  // the component's first frame
  }
  double Due(double timeScale = 1) { return app.host.NextFrameDue(timeScale, false); }
};

Routine WaitFor(float seconds, bool* done) {
  co_await WaitSeconds{seconds};
  *done = true;
}

// A routine that counts time itself, as the game's timers do: due when its count runs out.
Routine Count(float seconds, int* resumes, bool* done) {
  for (float left = seconds; left > 0; left -= Engine::Current()->time().deltaTime) {
    co_await NextFrameIn{left};
    ++*resumes;
  }
  *done = true;
}

Routine EveryFrame(const bool* stop) {
  while (!*stop) co_await NextFrame{};
}

Routine Until(const bool* flag, bool* done) {
  co_await WaitUntil{[flag] { return *flag; }};
  *done = true;
}

TEST_F(NextFrameDueTest, NothingRunningNeedsNoFrame) {
  EXPECT_EQ(Due(), kNoFrameDue);
}

TEST_F(NextFrameDueTest, EachKindOfWaitSaysWhenItNeedsTheNextFrame) {
  struct Case {
    const char* what;
    std::function<Routine(bool*)> start;
    double due;  // after the frame that follows the start
  };
  static bool stop = false;
  static int resumes = 0;
  static bool never = false;
  const Case cases[] = {
      {"a routine waiting 2 s", [](bool* done) { return WaitFor(2, done); }, 2 - kFrame},
      {"a routine counting 1.5 s itself", [](bool* done) { return Count(1.5f, &resumes, done); },
       1.5 - kFrame},
      {"a routine on every frame", [](bool*) { return EveryFrame(&stop); }, 0},
      {"a routine waiting on a condition", [](bool* done) { return Until(&never, done); },
       kNoFrameDue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool done = false;
    RoutineHandle h = owner->StartRoutine(c.start(&done));
    EXPECT_EQ(Due(), 0) << "a routine started asks for a frame at once";
    app.Step();
    if (c.due == kNoFrameDue)
      EXPECT_EQ(Due(), kNoFrameDue);
    else
      EXPECT_NEAR(Due(), c.due, 1e-4);
    owner->StopRoutine(h);
    app.Step(2);
    EXPECT_EQ(Due(), kNoFrameDue);
  }
}

TEST_F(NextFrameDueTest, APollThatSuspendsAgainLetsTheLoopSleepUntilItsCountRunsOut) {
  int resumes = 0;
  bool done = false;
  owner->StartRoutine(Count(1.0f, &resumes, &done));
  app.Step();
  for (int frame = 1; frame < 30; ++frame) {
    EXPECT_NEAR(Due(), 1.0 - frame * kFrame, 1e-4) << frame;
    app.Step();
  }
  EXPECT_EQ(resumes, 30);  // resumed on every frame that ran
  // A frame that comes as late as the loop was told runs the whole count out.
  const double due = Due();
  app.host.RunFrame(due, 1, false);
  EXPECT_TRUE(done);
  // Its end moved the routine on: one more frame, then nothing.
  EXPECT_EQ(Due(), 0);
  app.Step();
  EXPECT_EQ(Due(), kNoFrameDue);
}

// A clock that stands while paused, as the game's: counts frame time unless paused.
Routine PausableCount(const bool* paused, double* counted) {
  for (;;) {
    co_await NextFrameIn{*paused ? kNoFrameDue : 5.0f};
    if (!*paused) *counted += Engine::Current()->time().deltaTime;
  }
}

TEST_F(NextFrameDueTest, InputThatWakesASleepComesAfterTheTimeSleptThrough) {
  bool paused = false;
  double counted = 0;
  owner->StartRoutine(PausableCount(&paused, &counted));
  app.Step();
  ASSERT_NEAR(Due(), 5, 1e-4);
  // A pause tap one second into the sleep: that second counts, before the pause.
  app.engine.QueueInput([&] { paused = true; });
  app.host.RunFrame(1, 1, false);
  EXPECT_NEAR(counted, kFrame + 1, 1e-4);
  EXPECT_EQ(Due(), 0) << "the frame ran input";
  app.Step();
  EXPECT_EQ(Due(), kNoFrameDue);
  // The resume tap a minute later: the pause does not count, the frame after it does.
  const double before = counted;
  app.engine.QueueInput([&] { paused = false; });
  app.host.RunFrame(60, 1, false);
  EXPECT_NEAR(counted - before, AppHost::kWakeFrameSeconds, 1e-4);
}

TEST_F(NextFrameDueTest, InputAConditionMetAndAShownChangeEachAskForTheNextFrameAtOnce) {
  bool flag = false, done = false;
  owner->StartRoutine(Until(&flag, &done));
  app.Step();
  ASSERT_EQ(Due(), kNoFrameDue);

  app.engine.QueueInput([&] { flag = true; });
  EXPECT_EQ(Due(), 0) << "input queued";
  app.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(Due(), 0) << "a frame that ran input and ended a routine";
  app.Step();
  EXPECT_EQ(Due(), kNoFrameDue);

  app.ui().root()->SetText("changed");
  EXPECT_EQ(Due(), 0) << "the UI changed between frames";
  app.Step();
  EXPECT_EQ(Due(), kNoFrameDue);

  app.keys.SetDown(Key::Back, true);
  EXPECT_EQ(Due(), 0) << "a held back key steps every frame";
  app.Step();
  EXPECT_EQ(Due(), 0);
  app.keys.SetDown(Key::Back, false);
  app.Step();
  EXPECT_EQ(Due(), kNoFrameDue);
}

Routine TimerThatSees(const bool* tapped, bool* fired, bool* sawTap) {
  co_await WaitSeconds{1};
  *fired = true;
  *sawTap = *tapped;
}

TEST_F(NextFrameDueTest, ATapJustBeforeATimerEndsComesBeforeTheEndInTheFrameThatRunsBoth) {
  struct Case {
    const char* what;
    double woken;  // when the tap woke the host, into the frame
    bool sawTap;
  };
  const Case cases[] = {
      {"the tap 0.1 s before the end", 1 - 2 * kFrame - 0.1, true},
      {"the tap 0.1 s after the end", 1 - 2 * kFrame + 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool tapped = false, fired = false, sawTap = false;
    owner->StartRoutine(TimerThatSees(&tapped, &fired, &sawTap));
    app.Step();
    app.Step();
    ASSERT_NEAR(Due(), 1 - 2 * kFrame, 1e-4);
    app.engine.QueueInput([&] { tapped = true; });
    app.host.RunFrame(1.2, 1, false, c.woken);  // the frame came a little late
    EXPECT_TRUE(fired);
    EXPECT_EQ(sawTap, c.sawTap);
  }
}

Routine TwoWaits(bool* second) {
  co_await WaitSeconds{1};
  *second = true;
  co_await WaitSeconds{1};
}

TEST_F(NextFrameDueTest, ALateWakeCountsItsLatenessBeforeWhatTheFrameStarts) {
  bool second = false;
  owner->StartRoutine(TwoWaits(&second));
  app.Step();
  const double due = Due();
  app.host.RunFrame(due + 0.2, 1, false);  // the timer came 0.2 s late
  ASSERT_TRUE(second);
  app.Step();
  // The second wait began with the frame: the lateness was before it.
  EXPECT_NEAR(Due(), 1 - kFrame, 1e-4);
}

TEST_F(NextFrameDueTest, AHeldButtonIsDueWhenItsHoldIsLongEnough) {
  Object* o = app.engine.CreateObject("buttons");
  auto* hold = o->AddComponent<HoldTimeButton>();
  auto* longClick = o->AddComponent<LongClickButton>();
  hold->holdTime = 0.8f;
  longClick->requiredHoldtime = 1.2f;
  app.engine.Instantiate(o);
  app.Step();
  EXPECT_EQ(Due(), kNoFrameDue);
  hold->OnPointerDown();
  longClick->OnPointerDown();
  app.Step();
  EXPECT_NEAR(Due(), 0.8 - kFrame, 1e-4);
  hold->OnPointerUp();
  EXPECT_NEAR(Due(), 1.2 - kFrame, 1e-4);
  longClick->OnPointerUp();
  EXPECT_EQ(Due(), kNoFrameDue);
}

TEST_F(NextFrameDueTest, APlayingClipIsDueAtItsEndAndALoopNever) {
  app.audio.clipSeconds = 1.5f;
  std::unique_ptr<AudioSource> source = app.audio.CreateSource();
  source->clip = app.audio.LoadClip("audio/line.mp3");
  source->Play();
  app.Step();
  EXPECT_NEAR(Due(), 1.5 - kFrame, 1e-4);
  source->Pause();
  EXPECT_EQ(Due(), kNoFrameDue);
  source->UnPause();
  source->loop = true;
  EXPECT_EQ(Due(), kNoFrameDue);
}

TEST_F(NextFrameDueTest, TheTestTimeScaleShortensTheSleepAndASleepCountsInFull) {
  bool done = false;
  owner->StartRoutine(WaitFor(2, &done));
  app.Step();
  const double due = Due(4);
  EXPECT_NEAR(due, (2 - kFrame) / 4, 1e-4);
  app.host.RunFrame(due, 4, false);
  EXPECT_TRUE(done);

  // A frame later than the loop was told counts at most kMaxFrameSeconds past it, as a slow frame
  // does; a long gap without such a sleep (a hidden page) counts kMaxFrameSeconds in all.
  struct Case {
    const char* what;
    bool asked;
    double counted;
  };
  const Case cases[] = {
      {"after a sleep of 1 s", true, 1 + AppHost::kMaxFrameSeconds},
      {"without a sleep", false, AppHost::kMaxFrameSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    done = false;
    owner->StartRoutine(WaitFor(10 + kFrame, &done));
    app.Step();
    if (c.asked) {
      owner->StartRoutine(WaitFor(1 + kFrame, &done));  // the soonest timer
      app.Step();
      EXPECT_NEAR(Due(), 1, 1e-4);
    }
    const double before = app.engine.time().time;
    app.host.RunFrame(60, 1, false);
    EXPECT_NEAR(app.engine.time().time - before, c.counted, 1e-4);
    owner->StopAllRoutines();
    app.Step();
  }
}

}  // namespace
}  // namespace hg
