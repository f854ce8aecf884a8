// Building cached bodies and sending them without copying or recompressing per request.
#include "CachedBody.h"

#include <httplib.h>

#include "Crypto.h"
#include "Gzip.h"

namespace hg::server {

namespace {

// Smaller bodies fit in one packet anyway; compressing them only costs time.
constexpr size_t kMinimumCompressedSize = 512;

std::string HttpDate(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return std::string(text, length);
}

std::string GzipTag(const std::string& etag) {
  // Same quotes, distinct value: the gzip bytes are another representation.
  std::string tag = etag;
  if (!tag.empty()) tag.pop_back();
  tag.append("-gz\"");
  return tag;
}

// If-None-Match holds "*" or a list of ETags, each possibly weak ("W/").
bool MatchesIfNoneMatch(std::string_view header, const CachedBody& body) {
  const std::string gzipTag = body.gzip.empty() ? std::string() : GzipTag(body.etag);
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view tag = header.substr(start, end - start);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == "*" || tag == body.etag || (!gzipTag.empty() && tag == gzipTag)) return true;
    start = end + 1;
  }
  return false;
}

void SendBytes(httplib::Response& response, const CachedBodyPtr& body, const std::string& bytes) {
  if (bytes.empty()) {
    response.set_content("", body->contentType);
    return;
  }
  // The provider keeps the body alive until the reply is written, even if the cache drops it.
  response.set_content_provider(
      bytes.size(), body->contentType,
      [body, data = bytes.data()](size_t offset, size_t length, httplib::DataSink& sink) {
        return sink.write(data + offset, length);
      });
}

}  // namespace

CachedBodyPtr MakeCachedBody(std::string bytes, std::string_view contentType, int gzipLevel,
                             std::time_t modified) {
  auto body = std::make_shared<CachedBody>();
  body->etag.push_back('"');
  body->etag.append(Sha256Hex(bytes, 20));
  body->etag.push_back('"');
  if (gzipLevel > 0 && bytes.size() >= kMinimumCompressedSize) {
    std::string gzip = GzipCompress(bytes, gzipLevel);
    if (!gzip.empty() && gzip.size() < bytes.size()) body->gzip = std::move(gzip);
  }
  body->bytes = std::move(bytes);
  if (modified != 0) body->lastModified = HttpDate(modified);
  body->contentType = std::string(contentType);
  return body;
}

void SendCached(const httplib::Request& request, httplib::Response& response,
                const CachedBodyPtr& body, std::string_view cacheControl) {
  response.set_header("Cache-Control", std::string(cacheControl));
  if (!body->gzip.empty()) response.set_header("Vary", "Accept-Encoding");
  if (!body->lastModified.empty()) response.set_header("Last-Modified", body->lastModified);

  const bool gzip = !body->gzip.empty() && !request.has_header("Range") &&
                    AcceptsGzip(request.get_header_value("Accept-Encoding"));
  response.set_header("ETag", gzip ? GzipTag(body->etag) : body->etag);

  bool notModified = false;
  if (request.has_header("If-None-Match")) {
    notModified = MatchesIfNoneMatch(request.get_header_value("If-None-Match"), *body);
  } else if (request.has_header("If-Modified-Since") && !body->lastModified.empty()) {
    notModified = request.get_header_value("If-Modified-Since") == body->lastModified;
  }
  if (notModified) {
    response.status = 304;
    return;
  }
  if (gzip) {
    response.set_header("Content-Encoding", "gzip");
    SendBytes(response, body, body->gzip);
  } else {
    SendBytes(response, body, body->bytes);
  }
}

}  // namespace hg::server
