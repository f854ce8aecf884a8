// The composition root's services and its service clients.
#include "app/AppContext.h"

namespace hg {

void AppContext::InstallServices(const Platform& installed) {
  services = installed;
  SetPlatform(installed);
}

const DeploymentConfig& AppContext::deployment() {
  if (!deployment_) deployment_ = LoadDeploymentConfig();
  return *deployment_;
}

void AppContext::CreateServiceClients(Engine& engine) {
  // The content-pack client first: it authorizes the narration packs from the start.
  if (!contentPacks_.get()) {
    Object* packs = engine.CreateObject("AssetBundleAPI");
    contentPacks_.component = packs->AddComponent<AssetBundleAPI>();
    contentPacks_.component->Configure(deployment());
    contentPacks_.alive = packs->aliveToken();
    packs->dontDestroyOnLoad = true;
    engine.Instantiate(packs);
  }
  if (!communityLists_.get()) {
    Object* lists = engine.CreateObject("WordListsAPI");
    communityLists_.component = lists->AddComponent<WordListsAPI>();
    communityLists_.component->Configure(deployment());
    communityLists_.alive = lists->aliveToken();
    lists->dontDestroyOnLoad = true;
    engine.Instantiate(lists);
  }
}

}  // namespace hg
