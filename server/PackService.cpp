// Authorization and path checks of the content-pack service.
#include "PackService.h"

#include <httplib.h>

#include "ContentTypes.h"
#include "Crypto.h"
#include "SafePath.h"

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
  const ResolvedPath resolved = ResolveBelow(packsDir_, rest.substr(slash + 1));
  if (resolved.check != PathCheck::Ok) {
    response.status = 400;
    return;
  }
  const CachedBodyPtr body = resolved.isDirectory ? nullptr : files_->Get(resolved.path);
  if (!body) {
    response.status = 404;
    return;
  }
  // Private: the reply depends on the authorization header. Revalidated on every use, so a
  // rebuilt pack reaches the app on its next online start.
  SendCached(request, response, body, "private, no-cache");
}

}  // namespace hg::server
