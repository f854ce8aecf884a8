// Scene registration and the bootstrap scene.
#include "app/App.h"

#include "app/AppContext.h"
#include "app/GameScene.h"
#include "frame/Bootstrapper.h"
#include "frame/Engine.h"
#include "presentation/ScreenShot.h"

namespace hg {

void RegisterScenes(Engine& engine, AppContext& context) {
  engine.RegisterScene("Bootstrapper", SceneBuilder{BuildBootstrapperScene, &context});
  engine.RegisterScene("Main", SceneBuilder{BuildMenuScene, &context});
  RegisterGameScene(engine, context);
  engine.RegisterScene("Join", SceneBuilder{BuildJoinScene, &context});
}

// App-wide components, kept across every scene load: the sound-effect player and the two
// web-service clients (made by the context), the capture key.
void BuildBootstrapperScene(Engine& engine, AppContext& context) {
  context.CreateAppWideComponents(engine);
  Object* boot = engine.CreateObject("Bootstrapper");
  boot->AddComponent<Bootstrapper>()->sceneToLoad =
      context.joinCode.empty() || !context.services.room ? "Main" : "Join";
  if (!engine.FindComponent<ScreenShot>()) {
    Object* capture = engine.CreateObject("ScreenShot");
    auto* screenShot = capture->AddComponent<ScreenShot>();
    screenShot->keys = context.services.keys;
    screenShot->device = context.services.device;
    screenShot->files = context.services.files;
    capture->dontDestroyOnLoad = true;
    engine.Instantiate(capture);
  }
  engine.Instantiate(boot);
}

}  // namespace hg
