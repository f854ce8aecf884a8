// The content-pack client's loader of packs (AssetBundleAPI owns one): it sends its web requests
// through one installable override (the content-pack service's authorization is added there) and
// loads a pack from a file over the following frames. A pack is the file's bytes; reading its
// entries is the localization's work.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Http.h"

namespace hg {

struct ContentPack {
  std::string path;
  std::string bytes;
};

struct ContentPackLoad {
  bool isDone = false;
  float progress = 0;
  std::shared_ptr<ContentPack> pack;  // none when the file could not be read
};

class ContentPackLoader {
 public:
  // Sees every request of the loader before it is sent.
  std::function<void(HttpRequest&)> webRequestOverride;
  Http* http = nullptr;          // none: every request fails as a connection error
  const Files* files = nullptr;  // where the downloaded packs are read from

  // A request of the loader: the override runs on it, then it goes to the platform's HTTP client.
  std::shared_ptr<HttpOperation> Send(HttpRequest request);
  // Starts loading the file; it is read by a later Tick().
  std::shared_ptr<ContentPackLoad> LoadFromFile(const std::string& path);
  // Advances started loads; called once per frame by their waiter.
  void Tick();

 private:
  struct Pending {
    std::string path;
    std::shared_ptr<ContentPackLoad> load;
  };
  std::vector<Pending> pending_;
};

}  // namespace hg
