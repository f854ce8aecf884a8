// Building cached bodies and sending them without copying or recompressing per request.
#include "CachedBody.h"

#include "ByteRange.h"
#include "ContentCoding.h"
#include "Crypto.h"
#include "Gzip.h"
#include "HttpMessage.h"

namespace hg::server {

namespace {

// Smaller bodies fit in one packet anyway; compressing them only costs time.
constexpr size_t kMinimumCompressedSize = 512;

std::string HttpDate(std::time_t time) {
  // gmtime_r fills this local struct instead of a shared static one, so threads can format dates
  // at the same time.
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return std::string(text, length);
}

// Same quotes, distinct value: compressed bytes are another representation.
std::string VariantTag(const std::string& etag, std::string_view suffix) {
  // The suffix goes inside the closing quote: "ab12" with -gz becomes "ab12-gz". The quote is
  // taken off and put back for that reason.
  std::string tag = etag;
  if (!tag.empty()) tag.pop_back();
  tag.append(suffix);
  tag.push_back('"');
  return tag;
}

// If-None-Match holds "*" or a list of ETags, each possibly weak ("W/"); any representation of
// these bytes counts as the version the client holds.
bool MatchesIfNoneMatch(std::string_view header, const CachedBody& body) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view tag = header.substr(start, end - start);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    // Dropping the weak prefix makes W/"x" and "x" compare equal, which is enough to decide
    // whether the client's copy is current.
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == "*" || tag == body.etag) return true;
    // Only variants this body really has can match, so a tag for a coding that is no longer stored
    // leads to a fresh download.
    if (!body.gzip.empty() && tag == VariantTag(body.etag, "-gz")) return true;
    if (!body.brotli.empty() && tag == VariantTag(body.etag, "-br")) return true;
    // After the last item `end` is the header's size, so `start` moves past it and the loop stops.
    start = end + 1;
  }
  return false;
}

// If-Range names the version a partial download began with; another version gets the whole.
bool RangeStillApplies(const HttpRequest& request, const CachedBody& body) {
  if (!request.HasHeader("If-Range")) return true;
  const std::string_view validator = request.Header("If-Range");
  // The match is exact and uses the plain ETag only. A client holding part of a gzip or brotli
  // body must not get plain bytes to append, so its tag fails here and it receives the whole body.
  return validator == body.etag || (!body.lastModified.empty() && validator == body.lastModified);
}

}  // namespace

// Builds the body once; the result is shared as const, so later senders can read it from several
// threads without a lock.
CachedBodyPtr MakeCachedBody(std::string bytes, std::string_view contentType, int gzipLevel,
                             std::time_t modified, StagedVariants staged) {
  auto body = std::make_shared<CachedBody>();
  body->etag.push_back('"');
  // The tag depends on the content alone: equal bytes get the same 20 hex digits after a restart
  // or on another instance, and the client's copy stays valid.
  body->etag.append(Sha256Hex(bytes, 20));
  body->etag.push_back('"');
  // A staged gzip wins over compressing here and is used even at level 0, but only when smaller
  // than the plain bytes. One that is not smaller falls through to the level and size test below.
  if (!staged.gzip.empty() && staged.gzip.size() < bytes.size()) {
    body->gzip = std::move(staged.gzip);
  } else if (gzipLevel > 0 && bytes.size() >= kMinimumCompressedSize) {
    std::string gzip = GzipCompress(bytes, gzipLevel);
    if (!gzip.empty() && gzip.size() < bytes.size()) body->gzip = std::move(gzip);
  }
  if (!staged.brotli.empty() && staged.brotli.size() < bytes.size()) {
    body->brotli = std::move(staged.brotli);
  }
  // `bytes` is moved only now because the hash, the compression and the size comparisons above all
  // read it.
  body->bytes = std::move(bytes);
  if (modified != 0) body->lastModified = HttpDate(modified);
  body->contentType = std::string(contentType);
  return body;
}

// The order matters: validators and caching headers are set first so that a 304 carries them too,
// then the conditional headers are checked, then the range, and last the whole body is attached.
void SendCached(const HttpRequest& request, HttpReply& reply, const CachedBodyPtr& body,
                std::string_view cacheControl) {
  reply.SetHeader("Cache-Control", std::string(cacheControl));
  // Vary is sent even when this client gets plain bytes, since a cache in between must not hand
  // one client's coding to another.
  if (!body->gzip.empty() || !body->brotli.empty()) reply.SetHeader("Vary", "Accept-Encoding");
  if (!body->lastModified.empty()) reply.SetHeader("Last-Modified", body->lastModified);
  reply.SetHeader("Accept-Ranges", "bytes");
  reply.SetHeader("Content-Type", body->contentType);

  // A range forces the plain form, so the offsets, the length and the ETag all refer to the same
  // bytes.
  const bool ranged = request.HasHeader("Range") && RangeStillApplies(request, *body);
  const Coding coding = ranged ? Coding::Identity
                               : ChooseCoding(request.Header("Accept-Encoding"),
                                              !body->gzip.empty(), !body->brotli.empty());
  const std::string* bytes = &body->bytes;
  if (coding == Coding::Gzip) {
    reply.SetHeader("ETag", VariantTag(body->etag, "-gz"));
    bytes = &body->gzip;
  } else if (coding == Coding::Brotli) {
    reply.SetHeader("ETag", VariantTag(body->etag, "-br"));
    bytes = &body->brotli;
  } else {
    reply.SetHeader("ETag", body->etag);
  }

  bool notModified = false;
  // If-None-Match takes precedence: when it is present and does not match, If-Modified-Since is
  // not consulted.
  if (request.HasHeader("If-None-Match")) {
    notModified = MatchesIfNoneMatch(request.Header("If-None-Match"), *body);
  } else if (request.HasHeader("If-Modified-Since") && !body->lastModified.empty()) {
    // Dates are compared as text, not by order; a client that echoes the Last-Modified it was sent
    // matches exactly.
    notModified = request.Header("If-Modified-Since") == body->lastModified;
  }
  if (notModified) {
    reply.status = 304;
    reply.headersOnly = true;
    return;
  }
  if (ranged) {
    ByteRange range;
    const uint64_t length = body->bytes.size();
    switch (ParseRange(request.Header("Range"), length, &range)) {
      case RangeKind::One:
        reply.status = 206;
        reply.SetHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                             std::to_string(range.last) + "/" +
                                             std::to_string(length));
        // `last` is inclusive, hence the + 1: 0 to 99 is 100 bytes. The view points into the body,
        // so the owning pointer is handed over with it.
        reply.SetShared(
            body, std::string_view(body->bytes).substr(range.first, range.last - range.first + 1));
        return;
      case RangeKind::Unsatisfiable:
        reply.status = 416;
        reply.SetHeader("Content-Range", "bytes */" + std::to_string(length));
        reply.SetText("", body->contentType);
        return;
      // A range that is not honoured continues below with the plain bytes, as `coding` is already
      // Identity.
      case RangeKind::Whole:
        break;
    }
  }
  if (coding == Coding::Gzip) reply.SetHeader("Content-Encoding", "gzip");
  if (coding == Coding::Brotli) reply.SetHeader("Content-Encoding", "br");
  reply.SetShared(body, *bytes);
}

}  // namespace hg::server
