// Scene registration and the bootstrap scene.
#include "app/App.h"

#include "frame/Bootstrapper.h"
#include "frame/Engine.h"
#include "night/AudioPlayer.h"
#include "night/GameScene.h"
#include "presentation/ScreenShot.h"

namespace hg {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("Bootstrapper", BuildBootstrapperScene);
  engine.RegisterScene("Main", BuildMenuScene);
  RegisterGameScene(engine);
}

// App-wide components, kept across every scene load.
void BuildBootstrapperScene(Engine& engine) {
  Object* audio = engine.CreateObject("AudioPlayer");
  audio->AddComponent<AudioPlayer>();
  Object* boot = engine.CreateObject("Bootstrapper");
  boot->AddComponent<Bootstrapper>()->sceneToLoad = "Main";
  engine.Instantiate(audio);
  if (!engine.FindComponent<ScreenShot>()) {
    Object* capture = engine.CreateObject("ScreenShot");
    capture->AddComponent<ScreenShot>();
    capture->dontDestroyOnLoad = true;
    engine.Instantiate(capture);
  }
  engine.Instantiate(boot);
}

}  // namespace hg
