// A reply body that is built once and sent many times: its bytes, their compressed forms and the
// validators (ETag, Last-Modified) that let a browser revalidate instead of downloading again.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace hg::server {

struct HttpRequest;
struct HttpReply;

struct CachedBody {
  std::string bytes;
  std::string gzip;    // empty when the type is not worth compressing or compression did not help
  std::string brotli;  // only from a variant made when the files were staged
  std::string etag;    // strong ETag of the plain bytes, with its quotes
  std::string lastModified;  // HTTP date of the file, empty for generated bodies
  std::string contentType;
};

using CachedBodyPtr = std::shared_ptr<const CachedBody>;

// Compressed forms made ahead of time ("app.js.gz", "app.js.br" beside "app.js").
struct StagedVariants {
  std::string gzip;
  std::string brotli;
};

// `gzipLevel` 0 keeps the body plain (1 fastest to 9 smallest) unless a staged gzip is given;
// `modified` is the file's modification time, or 0 for a generated body.
CachedBodyPtr MakeCachedBody(std::string bytes, std::string_view contentType, int gzipLevel,
                             std::time_t modified, StagedVariants staged = {});

// Fills `reply` with the body, its validators and `cacheControl`: 304 when the request already
// holds this version; one byte range (206) or 416 for a range past the end; otherwise the whole
// body in the best coding the client accepts (ranges always count in plain bytes).
void SendCached(const HttpRequest& request, HttpReply& reply, const CachedBodyPtr& body,
                std::string_view cacheControl);

}  // namespace hg::server
