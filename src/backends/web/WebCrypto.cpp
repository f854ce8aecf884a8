// Asynchronous SHA-256 digests through the page.
#include "backends/web/WebCrypto.h"

#include "backends/web/WebBridge.h"

namespace hg {

// Each request's callback waits under a number until OnDigest queues the page's result and Poll
// delivers it.
void WebCrypto::Sha256(const std::string& data, std::function<void(const std::string&)> done) {
  const int id = nextId_++;
  pending_[id] = std::move(done);
  js_sha256(id, data.data(), static_cast<int>(data.size()));
}

void WebCrypto::OnDigest(int id, std::string digest) {
  results_.emplace_back(id, std::move(digest));
}

void WebCrypto::Poll() {
  std::vector<std::pair<int, std::string>> results;
  // Taking the queue, and erasing each entry before its call, lets a callback request another
  // digest without disturbing this loop.
  results.swap(results_);
  for (auto& [id, digest] : results) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;
    auto done = std::move(it->second);
    pending_.erase(it);
    if (done) done(digest);
  }
}

}  // namespace hg
