// Scene registration and the bootstrap scene.
#include "app/App.h"

#include "app/GameScene.h"
#include "frame/Bootstrapper.h"
#include "frame/Engine.h"
#include "net/AssetBundleAPI.h"
#include "net/WordListsAPI.h"
#include "presentation/AudioPlayer.h"
#include "presentation/ScreenShot.h"

namespace hg {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("Bootstrapper", BuildBootstrapperScene);
  engine.RegisterScene("Main", BuildMenuScene);
  RegisterGameScene(engine);
}

// App-wide components, kept across every scene load: the sound-effect player, the two web-service
// clients (the content-pack client authorizes the narration packs from the start), the capture key.
void BuildBootstrapperScene(Engine& engine) {
  Object* audio = engine.CreateObject("AudioPlayer");
  audio->AddComponent<AudioPlayer>();
  engine.Instantiate(audio);
  if (!AssetBundleAPI::Instance()) {
    Object* packs = engine.CreateObject("AssetBundleAPI");
    packs->AddComponent<AssetBundleAPI>();
    engine.Instantiate(packs);
  }
  if (!WordListsAPI::Client()) {
    Object* lists = engine.CreateObject("WordListsAPI");
    lists->AddComponent<WordListsAPI>();
    engine.Instantiate(lists);
  }
  Object* boot = engine.CreateObject("Bootstrapper");
  boot->AddComponent<Bootstrapper>()->sceneToLoad = "Main";
  if (!engine.FindComponent<ScreenShot>()) {
    Object* capture = engine.CreateObject("ScreenShot");
    capture->AddComponent<ScreenShot>();
    capture->dontDestroyOnLoad = true;
    engine.Instantiate(capture);
  }
  engine.Instantiate(boot);
}

}  // namespace hg
