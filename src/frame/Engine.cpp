// The frame loop. The order of one frame is written down in Engine.h and implemented in Step.
#include "frame/Engine.h"

#include <algorithm>

#include "platform/Log.h"

namespace hg {

namespace {
// Drives scenes, objects and routines one frame at a time. Most requests are only noted when they
// are made: LoadScene, LoadSceneAsync, QueueInput and Destroy leave a mark or an entry that Step
// handles at its fixed place in the frame. Destroyed objects stay in memory until the end of Step.
// NextFrameDue tells the caller how long it may wait before the next Step.
Engine* g_current = nullptr;
}

Engine::Engine() : previous_(g_current) {
  g_current = this;
}

Engine::~Engine() {
  // All objects are marked before any is freed, and the routines are purged while the objects
  // still exist.
  for (auto& o : objects_) o->MarkDestroyed();
  routines_.Purge();
  objects_.clear();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() {
  return g_current;
}

void Engine::RegisterScene(const std::string& name, SceneFactory factory) {
  scenes_[name] = std::move(factory);
}

bool Engine::HasScene(const std::string& name) const {
  return scenes_.count(name) > 0;
}

void Engine::LoadScene(const std::string& name) {
  if (onSceneLoadStarted) onSceneLoadStarted(name);
  // One name is kept: of two calls before a step, the second decides the scene.
  pendingScene_ = name;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  if (onSceneLoadStarted) onSceneLoadStarted(name);
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  loads_.push_back(load);
  return load;
}

void Engine::LoadSceneNow(const std::string& name) {
  if (onSceneLoadStarted) onSceneLoadStarted(name);
  BuildScene(name);
}

void Engine::BuildScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log::Error("Scene '" + name +
               "' couldn't be loaded because it has not been added to the build");
    return;
  }
  // An unknown name has returned above, so the running scene survives it. The old objects are only
  // marked here and share the list with the new scene's objects until the release.
  for (auto& o : objects_)
    if (!o->dontDestroyOnLoad) o->MarkDestroyed();
  activeScene_ = name;
  SceneFactory factory = it->second;  // the factory may register scenes
  factory(*this);
}

Object* Engine::CreateObject(const std::string& name) {
  objects_.push_back(std::make_unique<Object>(this, name));
  return objects_.back().get();
}

void Engine::Instantiate(Object* object) {
  if (object->inScene_ || object->destroyed_) return;
  object->inScene_ = true;
  // Indexed because OnCreate may add components, which are then created in the same loop. created_
  // is set before the call so that no component is created twice.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->created_) continue;
    c->created_ = true;
    c->OnCreate();
    if (object->destroyed_) return;
  }
  if (object->active_) {
    object->activated_ = true;
    for (size_t i = 0; i < object->components_.size() && object->active_; ++i)
      object->components_[i]->OnActivate();
  }
}

void Engine::Destroy(Object* object) {
  if (object) object->MarkDestroyed();
}

Object* Engine::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

void Engine::QueueInput(std::function<void()> event) {
  input_.push_back(std::move(event));
}

void Engine::Step(float unscaledDelta, bool runInput) {
  if (quitting_) return;
  // Taken before the frame's work, so a stamp that changes during or after it makes NextFrameDue
  // ask for a frame at once.
  stampAtStep_ = Stamp();
  // 1. time
  time_.unscaledDeltaTime = unscaledDelta;
  time_.deltaTime = unscaledDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDelta;
  ++time_.frameCount;
  routines_.deltaTime = time_.deltaTime;

  // 2. scene loads
  if (!pendingScene_.empty()) {
    std::string name;
    // Emptied before the build, so a LoadScene made by the factory is kept for the next step.
    name.swap(pendingScene_);
    BuildScene(name);
  }
  for (size_t i = 0; i < loads_.size();) {
    auto load = loads_[i];
    // With framesLeft at 1, the first step reports 0.9 and the second builds. The entry leaves the
    // list before the build because the factory may add loads.
    if (--load->framesLeft < 0) {
      loads_.erase(loads_.begin() + static_cast<long>(i));
      BuildScene(load->name);
      load->progress = 1;
      load->isDone = true;
    } else {
      load->progress = 0.9f;
      ++i;
    }
  }

  // 3. input
  std::vector<std::function<void()>> input;
  // Swapped out first: events queued by a handler wait for the next step, and with runInput false
  // all of them stay queued.
  if (runInput) input.swap(input_);
  inputRan_ = !input.empty();
  for (auto& e : input) e();
  routines_.Purge();

  // 4. first-frame steps; 5. updates (objects created meanwhile wait for the next frame)
  const size_t count = objects_.size();
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      // Checked for each component, because an earlier one may have deactivated or destroyed the
      // object.
      if (c->firstFrameDone_ || !o->inScene_ || !o->active_ || o->destroyed_) continue;
      c->firstFrameDone_ = true;
      c->OnFirstFrame();
    }
  }
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      // A component that became active after the first-frame pass waits a frame, so OnUpdate does
      // not precede OnFirstFrame.
      if (!c->firstFrameDone_ || !o->inScene_ || !o->active_ || o->destroyed_) continue;
      c->OnUpdate();
    }
  }

  // 6. routines
  routines_.Tick(time_.frameCount);

  // 7. release
  ReleaseDestroyed();
}

float Engine::NextFrameDue() const {
  if (quitting_) return kNoFrameDue;
  if (!input_.empty() || inputRan_ || !pendingScene_.empty() || !loads_.empty()) return 0;
  if (Stamp() != stampAtStep_) return 0;
  float due = routines_.NextFrameDue();
  for (const auto& o : objects_) {
    if (!o->inScene_ || !o->active_ || o->destroyed_) continue;
    for (const auto& c : o->components_) {
      if (!c->firstFrameDone_) return 0;
      due = std::min(due, c->NextFrameDue());
    }
  }
  // With a timeScale of 2, a due time of 1 second is 0.5 real seconds away; at 0 scaled time
  // stands still and no frame comes due.
  if (due == kNoFrameDue || due == 0) return due;
  // Routines and components count scaled frame time.
  return time_.timeScale > 0 ? due / time_.timeScale : kNoFrameDue;
}

void Engine::ReleaseDestroyed() {
  std::vector<std::unique_ptr<Object>> dead;
  // Moving leaves null entries, which are erased below while the others keep their order. The
  // routines are purged before the objects are freed.
  for (auto& o : objects_)
    if (o->destroyed_) dead.push_back(std::move(o));
  if (dead.empty()) return;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  routines_.Purge();
  dead.clear();
}

void Engine::Quit() {
  if (quitting_) return;
  for (auto& f : onQuitting) f();
  // From here on Step does nothing. The objects are told but not destroyed; the destructor frees
  // them.
  quitting_ = true;
  for (size_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    if (o->destroyed_ || !o->inScene_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->OnQuit();
  }
}

}  // namespace hg
