// Loader requests through the override, and file loads finished on a later frame.
#include "net/ContentPackLoader.h"

namespace hg {

// Web requests pass through the installed override to the HTTP client, while file loads wait in
// pending_ until Tick() reads them. The caller shares each ContentPackLoad with the queue and
// polls its isDone.
std::shared_ptr<HttpOperation> ContentPackLoader::Send(HttpRequest request) {
  if (webRequestOverride) webRequestOverride(request);
  if (!http) {
    auto op = std::make_shared<HttpOperation>();
    op->isDone = true;
    op->result = HttpResult::ConnectionError;
    op->error = "No HTTP client is installed";
    return op;
  }
  return http->Send(request);
}

std::shared_ptr<ContentPackLoad> ContentPackLoader::LoadFromFile(const std::string& path) {
  auto load = std::make_shared<ContentPackLoad>();
  pending_.push_back({path, load});
  return load;
}

void ContentPackLoader::Tick() {
  std::vector<Pending> pending;
  // Emptying the queue first means each entry is handled once, by a single Tick().
  pending.swap(pending_);
  for (Pending& p : pending) {
    auto pack = std::make_shared<ContentPack>();
    pack->path = p.path;
    // After a failed read pack stays null although the load still becomes done, so a waiter must
    // check both.
    if (files && files->ReadAllText(p.path, &pack->bytes)) p.load->pack = std::move(pack);
    p.load->progress = 1;
    p.load->isDone = true;
  }
}

}  // namespace hg
