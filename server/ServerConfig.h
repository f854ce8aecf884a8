// The deployment values the server checks requests against, read from a JSON file (by default
// config.default.json beside the binary): the community service's access code and the
// content-pack service's gameId and publicApiKey. They must equal the app's deployment config.
#pragma once

#include <string>

namespace hg::server {

struct ServerConfig {
  std::string accessCode;
  std::string gameId;
  std::string publicApiKey;
};

// {"accessCode":"...","gameId":"...","publicApiKey":"..."}; other members are ignored.
bool ReadServerConfig(const std::string& text, ServerConfig* config, std::string* error);
bool LoadServerConfig(const std::string& path, ServerConfig* config, std::string* error);

}  // namespace hg::server
