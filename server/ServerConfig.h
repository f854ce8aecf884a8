// The deployment values the server checks requests against and hands to the app: the community
// service's access code (and, during a rotation, further codes it still accepts), the
// content-pack service's gameId and publicApiKey, and the app's runtime values (service
// addresses, learn-more pages) served as GET /deployment.json. The file has the shape of the app's
// deployment config (content/config/deployment.json), so the server can be pointed at that very
// file; by default it reads config.default.json beside the binary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hg::server {

struct ServerConfig {
  std::string accessCode;  // the one the app is given
  std::string gameId;
  std::string publicApiKey;
  // Accepted besides accessCode: the old code while apps that still hold it age out, or the
  // next one while instances are switched one by one. Never handed to the app.
  std::vector<std::string> acceptedAccessCodes;
  // The app's runtime values as JSON in the deployment config's shape: the access code, the key,
  // and the base URLs and learn-more pages the file names.
  std::string appConfigJson;

  bool AcceptsAccessCode(std::string_view code) const;
};

// {"community":{"accessCode":"...","acceptedAccessCodes":["..."],"baseUrl":"..."},
//  "contentPacks":{"gameId":"...","publicApiKey":"...","baseUrl":"..."},
//  "learnMore":{"url":"...","plUrl":"..."}}; acceptedAccessCodes, the base URLs and learnMore
// are optional; other members (languages, limits) are ignored.
bool ReadServerConfig(const std::string& text, ServerConfig* config, std::string* error);
bool LoadServerConfig(const std::string& path, ServerConfig* config, std::string* error);

}  // namespace hg::server
