// Building the values a reload puts in force.
#include "LiveConfig.h"

#include "Crypto.h"

namespace hg::server {

void LiveConfig::Replace(const ServerConfig& config) {
  auto next = std::make_shared<ActiveConfig>();
  next->values = config;
  next->packAuthorization = Sha256Base64(config.gameId + ":" + config.publicApiKey);
  next->appConfig = MakeCachedBody(config.appConfigJson, "application/json", 0, 0);
  current_.store(std::move(next));
}

}  // namespace hg::server
