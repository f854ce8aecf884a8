// Authorization and path checks of the content-pack service.
#include "PackService.h"

#include <httplib.h>

#include "ContentTypes.h"
#include "Crypto.h"
#include "platform/SafePath.h"

namespace hg::server {

PackService::PackService(std::filesystem::path packsDir, std::string gameId,
                         const std::string& publicApiKey, FileCache* files)
    : packsDir_(std::move(packsDir)),
      gameId_(std::move(gameId)),
      authorization_(Sha256Base64(gameId_ + ":" + publicApiKey)),
      files_(files) {}

void PackService::Handle(const httplib::Request& request, httplib::Response& response,
                         std::string_view rest) {
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || rest.substr(0, slash) != gameId_ || packsDir_.empty()) {
    response.status = 404;
    return;
  }
  if (!ConstantTimeEquals(request.get_header_value("X-Authorization"), authorization_)) {
    response.status = 401;
    return;
  }
  // A folder of a pack is no file of it.
  const std::string_view packPath = rest.substr(slash + 1);
  if (packPath.empty() || packPath.back() == '/') {
    response.status = 404;
    return;
  }
  std::string path;
  if (!JoinInside(packsDir_.string(), std::string(packPath), &path)) {
    response.status = 400;
    return;
  }
  const CachedBodyPtr body = files_->Get(path);
  if (!body) {
    response.status = 404;
    return;
  }
  // Private: the reply depends on the authorization header. Revalidated on every use, so a
  // rebuilt pack reaches the app on its next online start.
  SendCached(request, response, body, "private, no-cache");
}

}  // namespace hg::server
