// fetch-backed HTTP requests.
#include "backends/web/WebHttp.h"

#include <nlohmann/json.hpp>

#include "backends/web/WebBridge.h"

namespace hg {

// Turns each request into a fetch by the page and reports the outcome through a shared operation
// object. Send files the operation under a fresh id and starts the fetch. OnProgress updates the
// operation directly, while OnDone only queues a reply. Poll first ends the cancelled operations
// and then settles the others from the queue.
std::shared_ptr<HttpOperation> WebHttp::Send(const HttpRequest& request) {
  auto op = std::make_shared<HttpOperation>();
  const int id = nextId_++;
  pending_[id] = op;
  // As an array, this takes each header as a ["name","value"] pair; push_back of such a pair on an
  // object would insert a member instead.
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& [name, value] : request.headers) headers.push_back({name, value});
  // The browser has no separate connect phase to time; the total limit covers both.
  const int timeoutMs = request.limits.totalTimeoutMs;
  js_http_send(id, request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
               request.body.data(), static_cast<int>(request.body.size()), timeoutMs,
               static_cast<double>(request.limits.maxBodyBytes));
  return op;
}

void WebHttp::OnProgress(int id, float progress) {
  auto it = pending_.find(id);
  if (it != pending_.end()) it->second->downloadProgress = progress;
}

void WebHttp::OnDone(int id, bool transportOk, long status, const std::string& error,
                     std::string body) {
  replies_.push_back({id, transportOk, status, error, std::move(body)});
}

void WebHttp::Poll() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    HttpOperation& op = *it->second;
    // Cancelled operations leave pending_ before the replies are read, so a reply already queued
    // for one finds no entry below and is dropped.
    if (op.cancelled) {
      js_http_abort(it->first);
      op.isDone = true;
      op.result = HttpResult::ConnectionError;
      op.error = "Request cancelled";
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Reply> replies;
  replies.swap(replies_);
  for (Reply& r : replies) {
    auto it = pending_.find(r.id);
    if (it == pending_.end()) continue;
    HttpOperation& op = *it->second;
    op.responseCode = r.status;
    if (!r.transportOk) {
      op.result = HttpResult::ConnectionError;
      op.error = r.error;
    } else if (r.status >= 400) {
      // Status 404 with transportOk set ends here as "HTTP error 404", and the caller still gets
      // the body.
      op.result = HttpResult::ProtocolError;
      op.error = "HTTP error " + std::to_string(r.status);
      op.body = std::move(r.body);
    } else {
      op.result = HttpResult::Success;
      op.downloadProgress = 1;
      op.body = std::move(r.body);
    }
    op.isDone = true;
    pending_.erase(it);
  }
}

}  // namespace hg
