// A reply body that is built once and sent many times: its bytes, their gzip form and the
// validators (ETag, Last-Modified) that let a browser revalidate instead of downloading again.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace hg::server {

struct CachedBody {
  std::string bytes;
  std::string gzip;  // empty when the type is not worth compressing or compression did not help
  std::string etag;  // strong ETag of the plain bytes, with its quotes
  std::string lastModified;  // HTTP date of the file, empty for generated bodies
  std::string contentType;
};

using CachedBodyPtr = std::shared_ptr<const CachedBody>;

// `gzipLevel` 0 keeps the body plain (1 fastest to 9 smallest); `modified` is the file's
// modification time, or 0 for a generated body.
CachedBodyPtr MakeCachedBody(std::string bytes, std::string_view contentType, int gzipLevel,
                             std::time_t modified);

// Sends the body with its validators and `cacheControl`: 304 without a body when the request
// already holds this version, gzip when the client accepts it and no range is asked for, and
// the plain bytes otherwise (ranges included). HEAD requests get the headers only.
void SendCached(const httplib::Request& request, httplib::Response& response,
                const CachedBodyPtr& body, std::string_view cacheControl);

}  // namespace hg::server
