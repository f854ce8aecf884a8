// Routines and the order of one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "frame/Engine.h"
#include "frame/Routine.h"

namespace hg {
namespace {

// Drives a headless app one frame at a time and checks in which order component callbacks and
// routine steps run. Everything that happens is appended to one shared list of strings: Recorder
// adds its callbacks under its object's name, and the routines built by Steps add a numbered tag
// between frames. The fixture's Make ties the two together and hands back a live component to
// start routines on. The tests then compare the list, or a stage counter set by a small local
// routine, after a chosen number of frames.
struct Recorder : Component {
  std::vector<std::string>* trace = nullptr;
  void OnCreate() override { trace->push_back(name() + ".create"); }
  void OnActivate() override { trace->push_back(name() + ".activate"); }
  void OnDeactivate() override { trace->push_back(name() + ".deactivate"); }
  void OnFirstFrame() override { trace->push_back(name() + ".first"); }
  void OnUpdate() override { trace->push_back(name() + ".update"); }
};

// The tag is taken by value, so the coroutine frame holds its own copy across the waits; the list
// is held by pointer and has to outlive the routine. It needs two resumes after its start to end.
Routine Steps(std::vector<std::string>* trace, std::string tag) {
  trace->push_back(tag + "0");
  co_await NextFrame{};
  trace->push_back(tag + "1");
  co_await NextFrame{};
  trace->push_back(tag + "2");
}

class RoutineTest : public ::testing::Test {
 protected:
  std::vector<std::string> trace;  // first: outlives the app
  HeadlessApp app;
  // The list has to be set before Instantiate, because OnCreate and OnActivate write through the
  // pointer during that call.
  Recorder* Make(const std::string& name) {
    Object* o = app.engine.CreateObject(name);
    Recorder* r = o->AddComponent<Recorder>();
    r->trace = &trace;
    app.engine.Instantiate(o);
    return r;
  }
};

TEST_F(RoutineTest, StartedRoutineRunsAtOnceToItsFirstSuspension) {
  Recorder* r = Make("a");
  trace.clear();
  // The body runs inside StartRoutine up to the first wait, so s0 is there before any frame.
  RoutineHandle h = r->StartRoutine(Steps(&trace, "s"));
  EXPECT_EQ(trace, (std::vector<std::string>{"s0"}));
  EXPECT_FALSE(h.Finished());
  app.Step();  // the frame of the start does not resume it again
  app.Step();
  app.Step();
  EXPECT_TRUE(h.Finished());
}

TEST_F(RoutineTest, OneFrameRunsInputThenFirstFrameThenUpdatesThenRoutines) {
  Recorder* a = Make("a");
  a->StartRoutine(Steps(&trace, "r"));
  app.engine.QueueInput([&] { trace.push_back("input"); });
  // Cleared after the start, which drops the create and activate entries and r0; what is left is
  // the work of one frame.
  trace.clear();
  app.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"input", "a.first", "a.update", "r1"}));
}

TEST_F(RoutineTest, WaitSecondsCountsScaledFrameTimeAndTakesAtLeastOneFrame) {
  Recorder* r = Make("a");
  int stage = 0;
  // The pointer is a parameter, not a capture: parameters are copied into the coroutine frame,
  // while captures stay in the lambda object.
  auto script = [](int* stage) -> Routine {
    co_await WaitSeconds{0.0f};
    *stage = 1;
    co_await WaitSeconds{0.5f};
    *stage = 2;
  };
  r->StartRoutine(script(&stage));
  EXPECT_EQ(stage, 0);
  app.frameSeconds = 0.1f;
  app.Step();
  EXPECT_EQ(stage, 1);
  // At 0.1 s a frame, four frames make 0.4 s of the 0.5 s wait; the fifth ends it.
  app.Step(4);
  EXPECT_EQ(stage, 1);
  app.Step();
  EXPECT_EQ(stage, 2);
  // With the frame clock slowed to half, the same wait takes twice the frames.
  stage = 0;
  app.engine.mutableTime().timeScale = 0.5f;
  r->StartRoutine(script(&stage));
  app.Step();
  EXPECT_EQ(stage, 1);
  // Each frame now counts 0.05 s, so nine make 0.45 s and the tenth reaches 0.5 s.
  app.Step(9);
  EXPECT_EQ(stage, 1);
  app.Step();
  EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, AwaitedChildRunsInlineAndParentGoesOnWhenItEnds) {
  Recorder* r = Make("a");
  auto parent = [](std::vector<std::string>* t) -> Routine {
    t->push_back("p0");
    co_await Steps(t, "c");
    t->push_back("p1");
  };
  RoutineHandle h = r->StartRoutine(parent(&trace));
  EXPECT_EQ(trace.back(), "c0");
  // The first frame resumes the child and gives c1. In the second the child ends after c2, and the
  // parent adds p1 in the same resume.
  app.Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.activate", "p0", "c0", "a.first",
                                             "a.update", "c1", "a.update", "c2", "p1"}));
  EXPECT_TRUE(h.Finished());
}

// Children that never wait hand control back to their parent within the same resume, however
// deep, and a child that waits after an immediate sibling still resumes on the next frame.
Routine Immediate(std::vector<std::string>* trace, int depth) {
  trace->push_back("i" + std::to_string(depth));
  // The entry is written before going deeper, so depth 2 gives i2, i1, i0; depth 0 ends without a
  // wait.
  if (depth > 0) co_await Immediate(trace, depth - 1);
}

TEST_F(RoutineTest, ChildrenThatEndAtOnceReturnToTheirParentInTheSameFrame) {
  Recorder* r = Make("a");
  trace.clear();
  auto parent = [](std::vector<std::string>* t) -> Routine {
    co_await Immediate(t, 2);
    t->push_back("p1");
    co_await Immediate(t, 0);
    co_await Steps(t, "c");
    t->push_back("p2");
  };
  RoutineHandle h = r->StartRoutine(parent(&trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"i2", "i1", "i0", "p1", "i0", "c0"}));
  app.Step(1);
  EXPECT_EQ(trace.back(), "c1");
  app.Step(1);
  EXPECT_EQ(trace.back(), "p2");
  EXPECT_TRUE(h.Finished());
}

TEST_F(RoutineTest, WaitUntilWaitWhileAndWaitFor) {
  Recorder* r = Make("a");
  bool flag = false;
  int stage = 0;
  auto waiter = [](bool* flag, int* stage) -> Routine {
    // The condition holds a pointer to the test's flag, so it sees later changes to it.
    co_await WaitUntil{[flag] { return *flag; }};
    *stage = 1;
    co_await WaitWhile{[flag] { return *flag; }};
    *stage = 2;
  };
  RoutineHandle h = r->StartRoutine(waiter(&flag, &stage));
  app.Step(3);
  EXPECT_EQ(stage, 0);
  flag = true;
  // The flag is still true when the second wait begins, so the routine stops there at stage 1.
  app.Step();
  EXPECT_EQ(stage, 1);
  flag = false;
  app.Step();
  EXPECT_EQ(stage, 2);

  bool after = false;
  auto follower = [](RoutineHandle other, bool* after) -> Routine {
    co_await WaitFor{other};
    *after = true;
  };
  RoutineHandle slow = r->StartRoutine(Steps(&trace, "x"));
  r->StartRoutine(follower(slow, &after));
  app.Step();
  EXPECT_FALSE(after);
  // The first of these frames ends the slow routine; the second leaves room for the follower to
  // notice it a frame later.
  app.Step(2);
  EXPECT_TRUE(after);
  EXPECT_TRUE(h.Finished());
}

TEST_F(RoutineTest, StoppingSinglyAllAtOnceAndWithTheOwner) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  trace.clear();
  RoutineHandle one = a->StartRoutine(Steps(&trace, "one"));
  RoutineHandle two = a->StartRoutine(Steps(&trace, "two"));
  RoutineHandle other = b->StartRoutine(Steps(&trace, "other"));
  // The handle reads as finished right after the stop, without a frame in between.
  a->StopRoutine(one);
  EXPECT_TRUE(one.Finished());
  app.Step();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "two1"), trace.end());
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "one1"), trace.end());
  // Stops the routines of this component; the one started on b goes on until its object is
  // destroyed.
  a->StopAllRoutines();
  EXPECT_TRUE(two.Finished());
  EXPECT_FALSE(other.Finished());
  app.engine.Destroy(b->object());
  EXPECT_TRUE(other.Finished());
  app.Step(3);
  EXPECT_EQ(app.engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepAndNeverResumes) {
  Recorder* a = Make("a");
  int after = 0;
  auto selfStop = [](Component* c, int* after) -> Routine {
    co_await NextFrame{};
    // This stops the routine from inside its own body. A running coroutine can't be destroyed, so
    // the body goes on to its next wait: the first increment happens, the second doesn't.
    c->object()->SetActive(false);  // like a state changing away from itself
    ++*after;
    co_await NextFrame{};
    ++*after;
  };
  a->StartRoutine(selfStop(a, &after));
  app.Step(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(app.engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectGetsNoFirstFrameOrUpdateUntilActivated) {
  Object* o = app.engine.CreateObject("late");
  Recorder* r = o->AddComponent<Recorder>();
  // Make can't be used here, since the object has to be switched off between adding the component
  // and Instantiate.
  r->trace = &trace;
  o->SetActive(false);
  app.engine.Instantiate(o);
  app.Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"late.create"}));
  // Calling Steps just creates the routine. The start is refused, so its body doesn't run and no
  // n0 shows in the final list.
  EXPECT_FALSE(r->StartRoutine(Steps(&trace, "n")).Valid());
  o->SetActive(true);
  app.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"late.create", "late.activate", "late.first",
                                             "late.update"}));
}

}  // namespace
}  // namespace hg
