// The content-pack service's authorization and the pack download with its file cache.
#include "net/AssetBundleAPI.h"

#include "net/DeploymentConfig.h"
#include "net/WebRequestClient.h"
#include "platform/Crypto.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SafePath.h"

namespace hg {

// The result starts with a slash because Get appends it directly to baseUrl. Both parts go in
// unescaped.
std::string AssetBundleEndpoint(const std::string& gameId, const std::string& assetBundlePath) {
  return "/api/asset-bundles/" + gameId + "/" + assetBundlePath;
}

// Must run before OnCreate, which uses crypto, gameId and publicApiKey. The client, hasher and
// store are kept as pointers, so they must outlive this component; the loader shares the same
// client and store.
void AssetBundleAPI::Configure(const DeploymentConfig& config, Http* client, Crypto& hasher,
                               Files& store) {
  http = client;
  crypto = &hasher;
  files = &store;
  loader.http = client;
  loader.files = &store;
  gameId = config.gameId;
  publicApiKey = config.publicApiKey;
  baseUrl = config.contentPackBaseUrl;
  limits = config.limits;
}

void AssetBundleAPI::OnCreate() {
  auto alive = object()->aliveToken();
  // The digest may arrive after the component is gone, so the callback holds its own copy of the
  // alive token and tests it before touching any member. Until then authorization is empty, which
  // is what Get waits on.
  crypto->Sha256(gameId + ":" + publicApiKey, [this, alive](const std::string& digest) {
    if (*alive) authorization = Base64Encode(digest);
  });
  // The loader is this component's own, so the override cannot outlive what it calls.
  loader.webRequestOverride = [this](HttpRequest& request) { WebRequestOverride(request); };
}

void AssetBundleAPI::WebRequestOverride(HttpRequest& request) const {
  SetAuthorizationHeader(request);
}

// Overwrites an existing header instead of adding a second, so applying it twice to one request
// leaves a single value.
void AssetBundleAPI::SetAuthorizationHeader(HttpRequest& request) const {
  for (auto& [key, value] : request.headers)
    if (key == "X-Authorization") {
      value = authorization;
      return;
    }
  request.headers.emplace_back("X-Authorization", authorization);
}

// The parameters are taken by value because the coroutine keeps running after the caller's
// arguments are gone.
Routine AssetBundleAPI::Get(std::string endpoint,
                            std::function<void(const std::string&)> onResponse,
                            ErrorCallback onError, DownloadProgress onProgress) {
  // The browser's digest arrives a frame or so after creation.
  co_await WaitUntil{[this] { return !authorization.empty(); }};
  HttpRequest request;
  request.url = baseUrl + endpoint;
  request.limits = limits;
  SetAuthorizationHeader(request);
  WarnIfPlainHttp(baseUrl);
  std::shared_ptr<HttpOperation> op;
  // The callback may hold onProgress by reference, since the parameter lives in this coroutine's
  // frame while it waits.
  co_await SendAndWait(http, std::move(request), &op, [&onProgress](const HttpOperation& o) {
    if (onProgress) onProgress(o.body.size(), o.downloadProgress);
  });
  if (op->result == HttpResult::ConnectionError || op->result == HttpResult::ProtocolError) {
    log::Error(op->error);
    if (onError) onError(op->error);
    co_return;
  }
  if (onResponse) onResponse(op->body);
}

RoutineHandle AssetBundleAPI::LoadAssetBundle(
    std::string assetBundlePath, std::function<void(std::shared_ptr<ContentPack>)> onResponse,
    ErrorCallback onError, DownloadProgress onDownloadProgress,
    std::function<void(float)> onLoadProgress, bool loadFromCache) {
  return StartRoutine(LoadRoutine(std::move(assetBundlePath), std::move(onResponse),
                                  std::move(onError), std::move(onDownloadProgress),
                                  std::move(onLoadProgress), loadFromCache));
}

// The pack is read from the cache file in every case: a download goes to disk first and is then
// loaded from there. With loadFromCache false the download runs even when the file exists.
Routine AssetBundleAPI::LoadRoutine(std::string assetBundlePath,
                                    std::function<void(std::shared_ptr<ContentPack>)> onResponse,
                                    ErrorCallback onError, DownloadProgress onDownloadProgress,
                                    std::function<void(float)> onLoadProgress, bool loadFromCache) {
  std::string cacheFile;
  // The path is checked before it is used for either the file or the request, so a refused one
  // causes no download.
  if (!JoinInside(files->PersistentDataPath(), assetBundlePath, &cacheFile)) {
    const std::string error =
        "Refused the AssetBundle path " + assetBundlePath + ": it leaves the data directory";
    log::Error(error);
    if (onError) onError(error);
    co_return;
  }
  if (!loadFromCache || !files->Exists(cacheFile)) {
    // Captures the file name and the store pointer by value, so the callback does not depend on
    // this routine's locals.
    auto store = [cacheFile, files = files](const std::string& bytes) {
      if (!files->CreateDirectory(ParentPath(cacheFile)) || !files->WriteAllBytes(cacheFile, bytes))
        log::Error("Could not write file " + cacheFile);
    };
    co_await Get(AssetBundleEndpoint(gameId, assetBundlePath), store, onError, onDownloadProgress);
  }
  auto load = loader.LoadFromFile(cacheFile);
  // Progress is reported before each tick and not after the last, so callers learn of the end from
  // onResponse or onError, not from a final progress value. A load that is done at once reports
  // none.
  while (!load->isDone) {
    if (onLoadProgress) onLoadProgress(load->progress);
    co_await NextFrame{};
    loader.Tick();
  }
  if (!load->pack) {
    if (onError) onError("Failed to read data for the AssetBundle " + assetBundlePath);
    co_return;
  }
  if (onResponse) onResponse(load->pack);
}

}  // namespace hg
