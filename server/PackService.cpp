// Authorization and path checks of the content-pack service.
#include "PackService.h"

#include "ContentTypes.h"
#include "Crypto.h"
#include "platform/SafePath.h"

namespace hg::server {

PackService::PackService(std::filesystem::path packsDir, const LiveConfig* config, FileCache* files)
    : packsDir_(std::move(packsDir)), config_(config), files_(files) {}

void PackService::Handle(const HttpRequest& request, HttpReply& reply, std::string_view rest) {
  const std::shared_ptr<const ActiveConfig> config = config_->Current();
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || rest.substr(0, slash) != config->values.gameId ||
      packsDir_.empty()) {
    reply.status = 404;
    return;
  }
  if (!ConstantTimeEquals(request.Header("X-Authorization"), config->packAuthorization)) {
    reply.status = 401;
    return;
  }
  // A folder of a pack is no file of it.
  const std::string_view packPath = rest.substr(slash + 1);
  if (packPath.empty() || packPath.back() == '/') {
    reply.status = 404;
    return;
  }
  std::string path;
  if (!JoinInside(packsDir_.string(), std::string(packPath), &path)) {
    reply.status = 400;
    return;
  }
  const CachedBodyPtr body = files_->Get(packsDir_.string(), path);
  if (!body) {
    reply.status = 404;
    return;
  }
  // Private: the reply depends on the authorization header. Revalidated on every use, so a
  // rebuilt pack reaches the app on its next online start.
  SendCached(request, reply, body, "private, no-cache");
}

}  // namespace hg::server
