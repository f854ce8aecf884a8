// Asynchronous HTTP, polled once a frame. Every request has a connect limit, a total time limit and
// a body-size limit; a request past any of them ends as a ConnectionError with a clear text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hg {

struct HttpLimits {
  int connectTimeoutMs = 10000;
  int totalTimeoutMs = 30000;
  size_t maxBodyBytes = 16u << 20;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  HttpLimits limits;
};

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError };

struct HttpOperation {
  bool isDone = false;
  HttpResult result = HttpResult::InProgress;
  long responseCode = 0;
  std::string error;  // set for ConnectionError and ProtocolError
  std::string body;   // bytes as received
  float downloadProgress = 0;
  bool cancelled = false;
};

class Http {
 public:
  virtual ~Http() = default;
  virtual std::shared_ptr<HttpOperation> Send(const HttpRequest& request) = 0;
  // Advances transfers; called once per frame.
  virtual void Poll() = 0;
};

}  // namespace hg
