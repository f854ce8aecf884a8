// GET /api/asset-bundles/<gameId>/<path>: the built narration packs (packs/<locale>/...) for
// the app's content-pack loader. Every request must carry X-Authorization, the Base64 SHA-256
// of "<gameId>:<publicApiKey>"; without it the reply is 401 with no body.
#pragma once

#include <filesystem>
#include <string>

#include "FileCache.h"
#include "HttpMessage.h"
#include "LiveConfig.h"

namespace hg::server {

class PackService {
 public:
  // The gameId and key are those of `config` when the request arrives.
  PackService(std::filesystem::path packsDir, const LiveConfig* config, FileCache* files);

  // `rest` is the decoded request path after "/api/asset-bundles/".
  void Handle(const HttpRequest& request, HttpReply& reply, std::string_view rest);

 private:
  std::filesystem::path packsDir_;
  const LiveConfig* config_;
  FileCache* files_;
};

}  // namespace hg::server
