// The web services wired to the app's deployment.
#include "backends/web/AppServices.h"

#include "net/AssetBundleAPI.h"
#include "net/DeploymentConfig.h"

namespace hg {

void ConfigureAppServices(WebLocalization& localization, AppContext& context) {
  // Narration packs come from the content-pack service, through the content-pack client's loader
  // and its request override, which adds the service's authorization.
  localization.packRequest = [&context](const std::string& locale, const std::string& file) {
    const DeploymentConfig& config = context.deployment();
    HttpRequest request;
    request.url =
        config.contentPackBaseUrl + AssetBundleEndpoint(config.gameId, locale + "/" + file);
    request.limits = config.limits;
    if (AssetBundleAPI* api = context.contentPacks())
      if (api->loader.webRequestOverride) api->loader.webRequestOverride(request);
    return request;
  };
  localization.packRequestReady = [&context] {
    const AssetBundleAPI* api = context.contentPacks();
    return api && !api->authorization.empty();
  };
}

}  // namespace hg
