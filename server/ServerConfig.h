// The deployment values the server checks requests against: the community service's access
// code and the content-pack service's gameId and publicApiKey. The file has the shape of the
// app's deployment config (content/config/deployment.json), so the server can be pointed at
// that very file; by default it reads config.default.json beside the binary.
#pragma once

#include <string>

namespace hg::server {

struct ServerConfig {
  std::string accessCode;
  std::string gameId;
  std::string publicApiKey;
};

// {"community":{"accessCode":"..."},"contentPacks":{"gameId":"...","publicApiKey":"..."}};
// other members (base URLs, languages, limits) are ignored.
bool ReadServerConfig(const std::string& text, ServerConfig* config, std::string* error);
bool LoadServerConfig(const std::string& path, ServerConfig* config, std::string* error);

}  // namespace hg::server
