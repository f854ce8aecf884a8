// Routine scheduling: start, resume in start order, stop, and destruction at safe points.
#include "frame/Routine.h"

#include <algorithm>
#include <cstdlib>

namespace hg {

// An exception that escapes a routine's body ends the process, since nothing here would carry it
// to a waiting parent or to the frame loop.
void Routine::promise_type::unhandled_exception() {
  std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // The source gives up its handle, so exactly one Routine destroys the coroutine frame.
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Returning false lets the parent go on at once. Returning true leaves it suspended, and the hop
// flag makes the loop in Resume run the child next, within the same frame.
bool Routine::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  handle_.promise().task = task;
  if (!task) {
    // Not started by a scheduler: run the child here; it cannot wait without a task.
    handle_.resume();
    return false;
  }
  handle_.promise().continuation = parent;
  task->current = handle_;
  task->ready = nullptr;
  task->hop = true;
  return true;
}

// The ended coroutine stays suspended here until its Routine destroys it, so its promise is still
// readable. A child hands the task back to its parent through hop; a root has no continuation and
// marks the whole task done.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (!p.task) return;
  if (p.continuation) {
    p.task->current = p.continuation;
    p.task->hop = true;
  } else {
    p.task->done = true;
  }
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = TaskOf(h);
  t->current = h;
  t->ready = nullptr;
}

void NextFrameIn::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = TaskOf(h);
  t->current = h;
  t->ready = nullptr;
  // Zero or less means the very next frame. A value above zero is also what Resume recognises as a
  // poll.
  t->due = seconds > 0 ? seconds : 0;
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = TaskOf(h);
  t->current = h;
  t->timer = this;
  RoutineScheduler* s = t->scheduler;
  // The captured awaiter lives in the suspended coroutine frame, so it lasts as long as the wait.
  // With steps of 0.25, WaitSeconds{0.5} reads 0.25, then 0.5, and resumes on the second test.
  t->ready = [this, s] {
    elapsed += s->deltaTime;
    return elapsed >= seconds;
  };
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = WaitBase::TaskOf(h);
  t->current = h;
  t->ready = condition;
  t->due = kNoFrameDue;
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = WaitBase::TaskOf(h);
  t->current = h;
  t->ready = [c = condition] { return !c(); };
  t->due = kNoFrameDue;
}

void WaitFor::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = WaitBase::TaskOf(h);
  t->current = h;
  // The copied handle shares the finished flag, so the test still works after the other routine's
  // task has been purged.
  t->ready = [o = other] { return o.Finished(); };
  t->due = kNoFrameDue;
}

RoutineScheduler::~RoutineScheduler() {
  // Handles can outlive the scheduler; from here on they read as finished.
  for (auto& t : tasks_) *t->finished = true;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, uint64_t frame) {
  if (!routine.Valid()) return RoutineHandle();
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->scheduler = this;
  task->owner = owner;
  task->root = std::move(routine);
  task->root.handle_.promise().task = task.get();
  task->current = task->root.handle_;
  task->startFrame = frame;
  RoutineTask& ref = *task;
  // Stored before it runs, because the body may start further routines and make tasks_ reallocate.
  // The task itself is on the heap, so ref stays valid.
  tasks_.push_back(std::move(task));
  RoutineHandle handle(ref.finished);
  ++progress_;
  Resume(ref);
  return handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // A poll (NextFrameIn) that suspends again in the same frame made no progress to speak of.
  const bool polling = !task.ready && !task.timer && task.due > 0;
  // Remembered so that a poll made by a different coroutine of the task, such as a child just
  // entered, still counts as progress.
  const coro::coroutine_handle<> at = task.current;
  task.running = true;
  // While any routine is on the call stack, Purge does nothing.
  ++depth_;
  // The old wait is cleared before each resume, because the coroutine sets its next one while
  // suspending. A parent awaiting a child takes two passes: one up to the co_await, one for the
  // child up to its first wait.
  do {
    task.hop = false;
    task.ready = nullptr;
    task.timer = nullptr;
    task.due = 0;
    task.current.resume();
  } while (task.hop);
  --depth_;
  task.running = false;
  const bool pollingAgain = !task.ready && !task.timer && task.due > 0 && task.current == at;
  if (!polling || !pollingAgain || task.done) ++progress_;
  if (task.done) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  task.done = true;
  *task.finished = true;
}

float RoutineScheduler::NextFrameDue() const {
  float due = kNoFrameDue;
  for (const auto& t : tasks_) {
    if (t->stopped || t->done) continue;
    // WaitSeconds sets both timer and ready, so the timer is looked at first: 2 seconds with 0.5
    // elapsed gives 1.5. A task with only a condition adds nothing.
    if (t->timer)
      due = std::min(due, std::max(t->timer->seconds - t->timer->elapsed, 0.0f));
    else if (!t->ready)
      due = std::min(due, t->due);
  }
  return due;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.finished_) return;
  for (auto& t : tasks_) {
    // The shared flag's address identifies the task, so a handle whose task is already purged
    // matches nothing.
    if (t->finished == handle.finished_ && !t->stopped) {
      t->stopped = true;
      *t->finished = true;
      ++progress_;
    }
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& t : tasks_) {
    if (t->owner == owner && !t->stopped) {
      t->stopped = true;
      *t->finished = true;
      ++progress_;
    }
  }
}

void RoutineScheduler::Tick(uint64_t frame) {
  // Index loop: routines started during the pass are appended and skipped (they already ran).
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->stopped || t->done || t->startFrame == frame) continue;
    // Call this once per frame only: for WaitSeconds each test also adds deltaTime to the elapsed
    // time.
    if (t->ready && !t->ready()) continue;
    if (t->stopped) continue;  // the condition itself may have stopped it
    Resume(*t);
  }
  Purge();
}

void RoutineScheduler::Purge() {
  if (depth_ > 0) return;
  // Destroying a frame can run destructors that stop or start routines; collect first.
  std::vector<std::unique_ptr<RoutineTask>> dead;
  // The stable partition keeps the survivors in start order, which is the order Tick resumes them
  // in.
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !((t->stopped || t->done) && !t->running);
  });
  for (auto it = keep; it != tasks_.end(); ++it) dead.push_back(std::move(*it));
  tasks_.erase(keep, tasks_.end());
  dead.clear();
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (!t->stopped && !t->done) ++n;
  return n;
}

}  // namespace hg
