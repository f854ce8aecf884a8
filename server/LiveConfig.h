// The deployment values in force. A reload (SIGHUP) replaces them as a whole: requests read the
// current set without a lock, and a request being answered keeps the set it began with.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "CachedBody.h"
#include "ServerConfig.h"

namespace hg::server {

struct ActiveConfig {
  ServerConfig values;
  std::string packAuthorization;  // Base64 SHA-256 of "<gameId>:<publicApiKey>"
  CachedBodyPtr appConfig;        // the reply of GET /deployment.json
};

class LiveConfig {
 public:
  explicit LiveConfig(const ServerConfig& config) { Replace(config); }

  std::shared_ptr<const ActiveConfig> Current() const { return current_.load(); }
  void Replace(const ServerConfig& config);

 private:
  std::atomic<std::shared_ptr<const ActiveConfig>> current_;
};

}  // namespace hg::server
