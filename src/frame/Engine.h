// The frame loop: time, scene loading, queued input, component hooks and routines.
//
// One frame (Engine::Step), in this order:
//   1. time: the step is taken (scaled by timeScale), frameCount advances;
//   2. a scene load requested by LoadScene, or a background load that is complete, is carried out:
//      the old scene's objects (except kept ones) are destroyed, the new scene's factory builds its
//      objects and their OnCreate / OnActivate run;
//   3. queued input events are dispatched (handlers only set flags or call setters);
//   4. OnFirstFrame of every active component that has not had it;
//   5. OnUpdate of every active component, in creation order;
//   6. routines, in start order;
//   7. destroyed objects are released.
// A backend then reads the UI tree's dirty set. NextFrameDue says when the next frame is needed,
// so a host may sleep until then.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/Object.h"
#include "frame/Routine.h"
#include "platform/Ui.h"

namespace hg {

struct FrameTime {
  float deltaTime = 0;          // scaled step of this frame
  float unscaledDeltaTime = 0;  // step before the scale
  float timeScale = 1;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  uint64_t frameCount = 0;
  float refreshRate = 60;    // the display's refresh rate
  int vSyncCount = 1;        // 0 = no vertical sync
  int targetFrameRate = -1;  // -1 = platform default
};

// A background scene load; isDone turns true on the frame the new scene is built.
struct SceneLoad {
  std::string name;
  bool isDone = false;
  float progress = 0;
  int framesLeft = 1;
};

class Engine {
 public:
  using SceneFactory = std::function<void(Engine&)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The frame loop of the running app or test (set by the constructor, cleared by the destructor).
  static Engine* Current();

  // Runs one frame with the given unscaled step in seconds; without `input` the queued input waits
  // for a later frame.
  void Step(float unscaledDelta, bool input = true);
  // Unscaled seconds until the next frame is needed: 0 at once (input or a scene load waiting, a
  // frame that moved a routine on or changed the UI, since another may wait on what it did; a
  // routine on NextFrame, a component that animates), the soonest timer of a routine or
  // component, or kNoFrameDue when nothing happens until something outside the loop does.
  float NextFrameDue() const;
  const FrameTime& time() const { return time_; }
  FrameTime& mutableTime() { return time_; }

  // Scenes.
  void RegisterScene(const std::string& name, SceneFactory factory);
  bool HasScene(const std::string& name) const;
  // Replaces the current scene at the start of the next frame.
  void LoadScene(const std::string& name);
  // Loads in the background; completes on a later frame.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  // Builds a scene now (used by tests and the app's start).
  void LoadSceneNow(const std::string& name);
  // Called with the scene name whenever a load starts.
  std::function<void(const std::string&)> onSceneLoadStarted;

  // Objects. Created objects join the scene at once: OnCreate and OnActivate run when
  // Instantiate() is called on them (a factory calls it after wiring all fields).
  Object* CreateObject(const std::string& name);
  void Instantiate(Object* object);
  void Destroy(Object* object);
  Object* Find(const std::string& name) const;
  template <class T>
  T* FindComponent() const {
    for (auto& o : objects_)
      if (!o->destroyed())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // Input: queued by a backend, dispatched in step 3 of the next frame.
  void QueueInput(std::function<void()> event);
  bool HasInput() const { return !input_.empty(); }

  // Quitting: OnQuit of every component, then everything is torn down.
  void Quit();
  bool quitting() const { return quitting_; }
  // Raised first when the application starts to quit (before any OnQuit).
  std::vector<std::function<void()>> onQuitting;

  RoutineScheduler& routines() { return routines_; }
  UiTree& ui() { return ui_; }

 private:
  void BuildScene(const std::string& name);
  void ReleaseDestroyed();
  FrameTime time_;
  std::map<std::string, SceneFactory> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::function<void()>> input_;
  RoutineScheduler routines_;
  UiTree ui_;
  // Routine progress plus UI revision at the start of the last frame: any change since (in the
  // frame or between frames) asks for another frame.
  uint64_t stampAtStep_ = 0;
  bool inputRan_ = false;
  uint64_t Stamp() const { return routines_.progress() + ui_.revision(); }
  bool quitting_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace hg
