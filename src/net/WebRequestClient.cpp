// The request routine of the web client.
#include "net/WebRequestClient.h"

#include "net/DeploymentConfig.h"
#include "platform/Log.h"

namespace hg {

namespace {

// Cancels the transfer when the routine's frame goes before the request is done (owner stopped).
struct CancelUnlessDone {
  // Shared with the caller's *out, so the outcome stays readable after this guard is destroyed.
  std::shared_ptr<HttpOperation> op;
  ~CancelUnlessDone() {
    if (op && !op->isDone) op->cancelled = true;
  }
};

}  // namespace

// Polls the operation once per frame. *out is written before the first wait, so `out` must point
// to storage that lives as long as this routine, such as a local of the awaiting coroutine.
Routine SendAndWait(Http* http, HttpRequest request, std::shared_ptr<HttpOperation>* out,
                    std::function<void(const HttpOperation&)> eachFrame) {
  if (!http) {
    auto op = std::make_shared<HttpOperation>();
    op->isDone = true;
    op->result = HttpResult::ConnectionError;
    op->error = "No HTTP client is installed";
    *out = op;
    co_return;
  }
  CancelUnlessDone guard{http->Send(request)};
  *out = guard.op;
  // Starting with the frame in which it was sent.
  while (!guard.op->isDone) {
    // Runs only while the request is unfinished, so the final state is not reported here; the
    // caller reads it from *out.
    if (eachFrame) eachFrame(*guard.op);
    co_await NextFrame{};
  }
}

void WebRequestClient::SetSessionHeader(const std::string& key, const std::string& value) {
  headers[key] = value;
}

// Appends without looking for an equal name, so a header already on the request stays beside the
// new one.
void WebRequestClient::SetHeaders(HttpRequest& request) const {
  for (const auto& [key, value] : headers) request.headers.emplace_back(key, value);
}

Routine WebRequestClient::Get(std::string endpoint, TextCallback onResponse,
                              ErrorCallback onError) {
  return Send("GET", std::move(endpoint), "", std::move(onResponse), std::move(onError));
}

Routine WebRequestClient::GetBytes(std::string endpoint, BytesCallback onResponse,
                                   ErrorCallback onError) {
  return Send("GET", std::move(endpoint), "", std::move(onResponse), std::move(onError));
}

Routine WebRequestClient::Post(std::string endpoint, std::string json, TextCallback onResponse,
                               ErrorCallback onError) {
  return Send("POST", std::move(endpoint), std::move(json), std::move(onResponse),
              std::move(onError));
}

// The shared routine behind Get(), GetBytes() and Post(). Its parameters are taken by value
// because they must survive in the coroutine frame while the request is under way.
Routine WebRequestClient::Send(std::string method, std::string endpoint, std::string body,
                               std::function<void(const std::string&)> onResponse,
                               ErrorCallback onError) {
  HttpRequest request;
  request.url = baseUrl + endpoint;
  // Copied rather than moved, since `method` is compared again below.
  request.method = method;
  request.limits = limits;
  if (method == "POST") request.body = std::move(body);  // texts are UTF-8 already
  SetHeaders(request);
  if (method == "POST") {
    // After the session headers, so it wins over one of the same name.
    for (auto it = request.headers.begin(); it != request.headers.end();)
      it = it->first == "Content-Type" ? request.headers.erase(it) : it + 1;
    request.headers.emplace_back("Content-Type", "application/json");
  }
  WarnIfPlainHttp(baseUrl);
  std::shared_ptr<HttpOperation> op;
  // A routine stopped during this wait never resumes, so neither callback runs.
  co_await SendAndWait(http, std::move(request), &op);
  // Any result other than these two goes to onResponse with its body.
  if (op->result == HttpResult::ConnectionError || op->result == HttpResult::ProtocolError) {
    log::Error(op->error);
    if (onError) onError(op->error);
    co_return;
  }
  if (onResponse) onResponse(op->body);
}

}  // namespace hg
