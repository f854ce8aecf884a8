// Objects and components: activation, routines and destruction.
#include "frame/Object.h"

#include "frame/Engine.h"

namespace hg {

// Delivers the hooks when a component is attached or its object is switched on, switched off or
// destroyed, and passes routine calls to the engine's scheduler. Two flags steer this: without
// inScene_ no hook runs, and activated_ makes OnDeactivate follow only an earlier activation.
Component::~Component() = default;

Engine& Component::engine() const {
  return object_->engine();
}

const std::string& Component::name() const {
  // Returning a reference needs a string that outlives the call, also for a component not yet
  // attached to an object.
  static const std::string none;
  return object_ ? object_->name() : none;
}

bool Component::IsActive() const {
  return object_ && object_->activeSelf() && !object_->destroyed();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActive()) return RoutineHandle();  // an inactive object runs no routines
  Engine& e = engine();
  return e.routines().Start(this, std::move(routine), e.time().frameCount);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  engine().routines().StopAll(this);
}

Object::~Object() {
  *alive_ = false;
}

void Object::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Before Instantiate the component is only stored; Instantiate runs its hooks later.
  if (!inScene_) return;
  raw->created_ = true;
  raw->OnCreate();
  if (active_ && activated_ && !destroyed_) raw->OnActivate();
}

void Object::SetActive(bool active) {
  if (active == active_ || destroyed_) return;
  active_ = active;
  // Outside the scene only the flag changes, and Instantiate reads it to decide about OnActivate.
  if (!inScene_) return;
  if (active) {
    activated_ = true;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnActivate();
  } else if (activated_) {
    activated_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      components_[i]->OnDeactivate();
      components_[i]->StopAllRoutines();
    }
  }
}

void Object::MarkDestroyed() {
  if (destroyed_) return;
  if (inScene_ && active_ && activated_) {
    activated_ = false;
    if (!engine_->quitting())
      for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnDeactivate();
  }
  // Done whatever the branch above decided, since an object that was never instantiated can still
  // have started routines.
  for (auto& c : components_) c->StopAllRoutines();
  destroyed_ = true;
  *alive_ = false;
}

}  // namespace hg
