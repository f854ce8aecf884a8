// Scene factories and service wiring of the browser app.
#include "platform/web/AppScenes.h"

#include "frame/Bootstrapper.h"
#include "net/AssetBundleAPI.h"
#include "net/ContentPackLoader.h"
#include "net/DeploymentConfig.h"
#include "net/WordListsAPI.h"
#include "night/GameScene.h"

namespace hg {

// Gives localization two callbacks, one building a narration request and one telling whether
// authorization is present, and registers the scenes. The callbacks look up the deployment and the
// singletons when called, not when wired, so the wiring may come before the Bootstrapper scene
// creates AssetBundleAPI; without an instance, readiness is false.
void ConfigureAppServices(WebLocalization& localization) {
  // Narration packs come from the content-pack service, through the content-pack loader's request
  // override, which adds the service's authorization.
  localization.packRequest = [](const std::string& locale, const std::string& file) {
    const DeploymentConfig& config = Deployment();
    HttpRequest request;
    // For gameId "g", locale "en" and file "f" the path is /api/asset-bundles/g/en/f.
    request.url = config.contentPackBaseUrl + "/api/asset-bundles/" + config.gameId + "/" + locale +
                  "/" + file;
    request.limits = config.limits;
    if (ContentPackLoader::Instance().webRequestOverride)
      ContentPackLoader::Instance().webRequestOverride(request);
    return request;
  };
  localization.packRequestReady = [] {
    const AssetBundleAPI* api = AssetBundleAPI::Instance();
    return api && !api->authorization.empty();
  };
}

void RegisterAppScenes(Engine& engine) {
  engine.RegisterScene("Bootstrapper", [](Engine& e) {
    Object* packs = e.CreateObject("AssetBundleAPI");
    packs->AddComponent<AssetBundleAPI>();
    e.Instantiate(packs);
    Object* lists = e.CreateObject("WordListsAPI");
    lists->AddComponent<WordListsAPI>();
    e.Instantiate(lists);
    Object* boot = e.CreateObject("Bootstrapper");
    // sceneToLoad is set before Instantiate, so the component already has its target then.
    boot->AddComponent<Bootstrapper>()->sceneToLoad = "Main";
    e.Instantiate(boot);
  });
  RegisterGameScene(engine);
}

}  // namespace hg
