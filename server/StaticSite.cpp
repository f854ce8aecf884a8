// Path checks, directory index and cache policy of the app's files.
#include "StaticSite.h"

#include <array>

#include "platform/SafePath.h"

namespace hg::server {

namespace {

constexpr std::string_view kNoCache = "no-cache";
constexpr std::string_view kImmutable = "public, max-age=31536000, immutable";
constexpr std::string_view kShort = "public, max-age=300";

constexpr std::array<std::string_view, 4> kEntryPoints = {"sw.js", "service-worker.js",
                                                          "manifest.json", "manifest.webmanifest"};

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A build names a file after its content as "name.<hash>.ext" or "name-<hash>.ext", the hash at
// least 8 hex digits: a new build gives a new name, so the old name's bytes never change.
bool HasContentHash(std::string_view fileName) {
  const size_t extension = fileName.rfind('.');
  if (extension == std::string_view::npos) return false;
  const std::string_view stem = fileName.substr(0, extension);
  const size_t separator = stem.find_last_of(".-");
  if (separator == std::string_view::npos) return false;
  const std::string_view hash = stem.substr(separator + 1);
  if (hash.size() < 8) return false;
  for (const char c : hash) {
    if (!IsHex(c)) return false;
  }
  return true;
}

}  // namespace

std::string_view CachePolicyFor(std::string_view fileName) {
  if (EndsWith(fileName, ".html") || EndsWith(fileName, ".webmanifest")) return kNoCache;
  for (const std::string_view entry : kEntryPoints) {
    if (fileName == entry) return kNoCache;
  }
  if (HasContentHash(fileName)) return kImmutable;
  return kShort;
}

void StaticSite::Handle(const HttpRequest& request, HttpReply& reply) {
  std::string relative = request.path;
  if (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  std::string path;
  if (!JoinInside(root_.string(), relative, &path)) {
    reply.status = 400;
    return;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) path += "/index.html";
  const CachedBodyPtr body = files_->Get(root_.string(), path);
  if (!body) {
    reply.status = 404;
    return;
  }
  SendCached(request, reply, body, CachePolicyFor(std::filesystem::path(path).filename().string()));
}

}  // namespace hg::server
