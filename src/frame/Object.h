// Scene objects and their components: the lifecycle hooks the frame loop calls.
//
// An Object has a name, an active flag and components. A component's hooks:
//   OnCreate      once, when it is created with its scene (or added at run time)
//   OnFirstFrame  once, on the first frame after it was first active, before its first OnUpdate
//   OnActivate / OnDeactivate  whenever its object's active flag changes
//   OnUpdate      every frame while active
//   OnQuit        when the application quits
// NextFrameDue says when OnUpdate next needs a frame, for a host that sleeps between frames.
// Deactivating an object stops the routines of its components. Destroying an object deactivates it
// at once; the memory is released at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/Routine.h"

namespace hg {

class Engine;
class Object;

class Component {
 public:
  virtual ~Component();
  Object* object() const { return object_; }
  Engine& engine() const;
  const std::string& name() const;
  bool IsActive() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnUpdate() {}
  virtual void OnQuit() {}
  // Seconds of frame time until OnUpdate has something to do again that no input or routine
  // brings about: 0 while it animates or counts time every frame, kNoFrameDue (the default) for
  // a component that only reacts.
  virtual float NextFrameDue() const { return kNoFrameDue; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool created_ = false;
  bool firstFrameDone_ = false;
};

class Object {
 public:
  Object(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  bool activeSelf() const { return active_; }
  bool destroyed() const { return destroyed_; }
  // Kept objects survive scene loads.
  bool dontDestroyOnLoad = false;
  // A token that reads false once the object is destroyed (for weak references).
  std::shared_ptr<bool> aliveToken() const { return alive_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  void SetActive(bool active);

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  void MarkDestroyed();
  Engine* engine_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool inScene_ = false;    // creation hooks have run (the object is part of the live scene)
  bool activated_ = false;  // OnActivate was delivered for the current active period
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace hg
