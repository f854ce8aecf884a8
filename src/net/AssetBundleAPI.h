// The app's side of the content-pack service: the "X-Authorization" header (Base64 of the SHA-256
// of "gameId:publicApiKey"), put on every request of the content-pack loader, and the download of
// one pack into the persistent data directory, kept there as a cache, then loaded. The key and the
// header value are credentials: they never go to the log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/Object.h"
#include "net/ContentPackLoader.h"
#include "net/DeploymentConfig.h"
#include "platform/Crypto.h"
#include "platform/Files.h"
#include "platform/Http.h"

namespace hg {

// The service's endpoint of one pack, appended to its base URL:
// "/api/asset-bundles/" + gameId + "/" + assetBundlePath.
std::string AssetBundleEndpoint(const std::string& gameId, const std::string& assetBundlePath);

class AssetBundleAPI : public Component {
 public:
  using ErrorCallback = std::function<void(const std::string&)>;
  using DownloadProgress = std::function<void(uint64_t bytes, float progress)>;

  std::string gameId;
  std::string publicApiKey;
  std::string baseUrl;
  std::string authorization;  // set once when created (a later frame in the browser)
  HttpLimits limits;
  // Its loader of packs; every request of the loader carries this client's authorization.
  ContentPackLoader loader;
  Http* http = nullptr;
  Crypto* crypto = nullptr;
  Files* files = nullptr;

  // Takes gameId, publicApiKey, baseUrl and limits from the deployment and the services it sends,
  // hashes and stores through; before creation, since the authorization is computed when created.
  void Configure(const DeploymentConfig& config, Http* http, Crypto& crypto, Files& files);
  void OnCreate() override;

  void WebRequestOverride(HttpRequest& request) const;
  void SetAuthorizationHeader(HttpRequest& request) const;

  // Refuses (onError, nothing written) a path that is absolute, has a ".." segment or otherwise
  // would leave the persistent data directory.
  RoutineHandle LoadAssetBundle(std::string assetBundlePath,
                                std::function<void(std::shared_ptr<ContentPack>)> onResponse,
                                ErrorCallback onError, DownloadProgress onDownloadProgress,
                                std::function<void(float)> onLoadProgress, bool loadFromCache);
  Routine Get(std::string endpoint, std::function<void(const std::string&)> onResponse,
              ErrorCallback onError, DownloadProgress onProgress);

 private:
  Routine LoadRoutine(std::string assetBundlePath,
                      std::function<void(std::shared_ptr<ContentPack>)> onResponse,
                      ErrorCallback onError, DownloadProgress onDownloadProgress,
                      std::function<void(float)> onLoadProgress, bool loadFromCache);
};

}  // namespace hg
