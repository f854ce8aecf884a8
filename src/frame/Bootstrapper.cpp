// Scene start through the bootstrap scene.
#include "frame/Bootstrapper.h"

#include "platform/Log.h"

namespace hg {

// Loads the configured scene once this object is registered as the singleton; if registration
// fails it stops early, so a duplicate does not load the scene again.
void Bootstrapper::OnCreate() {
  if (!RegisterSingleton()) return;
  log::Info("Bootstrapper.OnCreate()");
  if (!sceneToLoad.empty())
    engine().LoadScene(sceneToLoad);
  else
    log::Error("sceneToLoad is " + sceneToLoad);
}

void Bootstrapper::Load(Engine& engine) {
  engine.LoadScene("Bootstrapper");
}

bool Bootstrapper::IsLoaded(const Engine& engine) {
  return Instance(engine) != nullptr;
}

}  // namespace hg
