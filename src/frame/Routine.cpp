// Routine scheduling: start, resume in start order, stop, and destruction at safe points.
#include "frame/Routine.h"

#include <algorithm>
#include <cstdlib>

namespace hg {

// Runs each started coroutine as a RoutineTask whose `current` is the frame to resume next. Start
// runs it to its first wait, a wait leaves its condition, if it has one, in `ready`, and Tick
// resumes the tasks that are due. Stopping and finishing only set flags; Purge destroys the
// frames. An exception that escapes a routine aborts the process.
void Routine::promise_type::unhandled_exception() {
  std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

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
  // Control goes back to Resume, whose loop sees the hop and enters the child in the same frame,
  // so nested routines don't deepen the call stack.
  task->hop = true;
  return true;
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // The ended frame stays suspended here and is destroyed by the Routine that owns it. A child
  // hands over to its parent; a root has no continuation and ends the task.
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

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = TaskOf(h);
  t->current = h;
  RoutineScheduler* s = t->scheduler;
  // Capturing `this` works because the awaiter lives in the suspended coroutine frame. Waiting 0.5
  // s with steps of 0.2 s gives 0.2, 0.4, 0.6, so the third test resumes.
  t->ready = [this, s] {
    elapsed += s->deltaTime;
    return elapsed >= seconds;
  };
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = WaitBase::TaskOf(h);
  t->current = h;
  t->ready = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = WaitBase::TaskOf(h);
  t->current = h;
  t->ready = [c = condition] { return !c(); };
}

void WaitFor::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = WaitBase::TaskOf(h);
  t->current = h;
  t->ready = [o = other] { return o.Finished(); };
}

RoutineScheduler::~RoutineScheduler() {
  // Handles share this flag and may outlive the scheduler; they then read as finished.
  for (auto& t : tasks_) *t->finished = true;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, uint64_t frame) {
  if (!routine.Valid()) return RoutineHandle();
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->scheduler = this;
  task->owner = owner;
  task->root = std::move(routine);
  // Must be set before the first resume, because the waits find their task through the promise.
  task->root.handle_.promise().task = task.get();
  task->current = task->root.handle_;
  task->startFrame = frame;
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  RoutineHandle handle(ref.finished);
  Resume(ref);
  return handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.running = true;
  // While the depth is above zero Purge returns at once, so no frame is destroyed from inside a
  // running routine.
  ++depth_;
  task.ready = nullptr;
  do {
    task.hop = false;
    task.current.resume();
  } while (task.hop);
  --depth_;
  task.running = false;
  if (task.done) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  task.done = true;
  *task.finished = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.finished_) return;
  for (auto& t : tasks_) {
    if (t->finished == handle.finished_) {
      t->stopped = true;
      *t->finished = true;
    }
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& t : tasks_) {
    if (t->owner == owner) {
      t->stopped = true;
      *t->finished = true;
    }
  }
}

void RoutineScheduler::Tick(uint64_t frame) {
  // Index loop: routines started during the pass are appended and skipped (they already ran).
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    // A routine started in frame 7 has already run to its first wait, so Tick(7) passes over it
    // and Tick(8) is the first to test it.
    if (t->stopped || t->done || t->startFrame == frame) continue;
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
  // The partition is stable, so the remaining routines keep their start order.
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !((t->stopped || t->done) && !t->running);
  });
  for (auto it = keep; it != tasks_.end(); ++it) dead.push_back(std::move(*it));
  tasks_.erase(keep, tasks_.end());
  // The frames go last, when tasks_ is consistent again for destructors that call the scheduler.
  dead.clear();
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (!t->stopped && !t->done) ++n;
  return n;
}

}  // namespace hg
