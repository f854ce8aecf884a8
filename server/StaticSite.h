// The built web app's files under --web-root, with the caching the app's offline mode needs:
// the entry points (HTML, service worker, manifest) are revalidated on every load, file names
// that carry a content hash are kept for a year, everything else for five minutes.
#pragma once

#include <filesystem>
#include <string_view>

#include "FileCache.h"
#include "HttpMessage.h"

namespace hg::server {

// The Cache-Control value for a file name (no folders).
std::string_view CachePolicyFor(std::string_view fileName);

class StaticSite {
 public:
  StaticSite(std::filesystem::path root, FileCache* files)
      : root_(std::move(root)), files_(files) {}

  void Handle(const HttpRequest& request, HttpReply& reply);

 private:
  std::filesystem::path root_;
  FileCache* files_;
};

}  // namespace hg::server
