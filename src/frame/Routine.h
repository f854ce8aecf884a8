// Routines: resumable scripts written as C++20 coroutines and advanced once per frame.
//
//   Routine Blink(Label* l) { l->SetActive(true); co_await WaitSeconds{0.5f}; l->SetActive(false);
//   } RoutineHandle h = component->StartRoutine(Blink(label));
//
// A started routine runs at once up to its first suspension. Waits: WaitSeconds (frame time),
// NextFrame, NextFrameIn (a routine that counts time itself: the next frame, which it needs no
// sooner than in so many seconds), WaitUntil / WaitWhile (a condition, tested every frame), WaitFor
// (another started routine), and `co_await OtherRoutine()` which runs the other routine inline as a
// child and goes on when it ends. Routines belong to a component: they end with it, and can be
// stopped singly or all at once for it. Stopping only marks the routine; its frames are destroyed
// at a safe point, never while it is running, so a routine may stop itself (or its owner) and
// finish its current step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frame/Coroutine.h"
#include "platform/FrameDue.h"

namespace hg {

class Component;
struct RoutineTask;
struct WaitSeconds;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;
    RoutineTask* task = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // `co_await child` inside another routine: the child runs inline, in the parent's task.
  bool await_ready() const noexcept { return Done(); }
  bool await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  Handle handle_;
};

// A handle to a started routine; stays valid (and reads as finished) after the routine is gone.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<bool> finished) : finished_(std::move(finished)) {}
  bool Finished() const { return !finished_ || *finished_; }
  bool Valid() const { return static_cast<bool>(finished_); }

 private:
  friend class RoutineScheduler;
  std::shared_ptr<bool> finished_;
};

// The state of one started routine: the root coroutine and what its innermost frame waits for.
class RoutineScheduler;
struct RoutineTask {
  uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Routine root;
  coro::coroutine_handle<> current;  // the innermost suspended frame
  std::function<bool()> ready;       // tested once per frame; empty = resume next frame
  // When the frame loop must run next for this routine (see NextFrameDue): a WaitSeconds' rest, a
  // NextFrameIn's seconds, none for a condition (it changes only when something else does).
  const WaitSeconds* timer = nullptr;
  float due = 0;
  std::shared_ptr<bool> finished = std::make_shared<bool>(false);
  uint64_t startFrame = 0;
  bool running = false;
  bool stopped = false;
  bool done = false;
  // Set when the innermost frame changed (a child started, or a child ended into its parent):
  // the scheduler resumes the new one at once. This trampoline stands in for symmetric transfer,
  // which needs tail calls that the browser toolchain's WebAssembly target does not enable.
  bool hop = false;
};

// Waits, used as `co_await WaitSeconds{1.5f};`.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  static RoutineTask* TaskOf(Routine::Handle h) { return h.promise().task; }
};

struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) noexcept;
};

// The next frame, as NextFrame, for a routine that counts frame time itself and has nothing to do
// for `seconds` of it (kNoFrameDue: until something else changes, e.g. while the game is paused):
// the loop may sleep that long. Any frame that runs sooner still resumes it.
struct NextFrameIn : WaitBase {
  float seconds = 0;
  explicit NextFrameIn(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) noexcept;
};

// Seconds of frame time (the frame loop's scaled step); always at least one frame.
struct WaitSeconds : WaitBase {
  float seconds = 0;
  float elapsed = 0;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) noexcept;
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitFor {
  RoutineHandle other;
  bool await_ready() const { return other.Finished(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Runs every started routine. One per frame loop; routines run in start order.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine, uint64_t frame);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component* owner);
  // Resumes every routine whose wait is over and that was not started during this frame.
  void Tick(uint64_t frame);
  // Destroys stopped and finished routines that are not running.
  void Purge();
  size_t Count() const;
  // The frame step used by WaitSeconds, set by the frame loop before Tick.
  float deltaTime = 0;

  // Seconds of frame time until some routine needs a frame: 0 for one waiting on NextFrame, the
  // soonest timer otherwise, kNoFrameDue when each waits on a condition.
  float NextFrameDue() const;
  // Counts routines started, stopped, finished and resumed past their wait; a poll that resumes
  // and suspends again at its own NextFrameIn does not count. The frame loop compares it across a
  // frame: a frame that moved a routine on may have changed what another one waits for.
  uint64_t progress() const { return progress_; }

 private:
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  uint64_t nextId_ = 1;
  uint64_t progress_ = 0;
  int depth_ = 0;
};

}  // namespace hg
