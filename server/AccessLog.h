// The optional access log: one JSON line per reply (time, method, path without the query, status,
// body bytes, duration in milliseconds, client address). The query never appears: it carries the
// access code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "HttpMessage.h"

namespace hg::server {

class AccessLog {
 public:
  AccessLog() = default;
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  // `target` is a file (appended to) or "-" for stdout.
  bool Open(const std::string& target, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const HttpRequest& request, int status, uint64_t bytes, double milliseconds);

 private:
  std::mutex mutex_;
  FILE* file_ = nullptr;
  bool ownsFile_ = false;
};

}  // namespace hg::server
