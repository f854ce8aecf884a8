// gzip through zlib's deflate with a gzip header.
#include "Gzip.h"

#include <zlib.h>

namespace hg::server {

std::string GzipCompress(std::string_view bytes, int level) {
  z_stream stream{};
  // 15 window bits + 16 asks zlib for a gzip header and trailer instead of a zlib one.
  if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const size_t written = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return {};
  out.resize(written);
  return out;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
  // Walk the comma-separated codings; "gzip;q=0" refuses gzip explicitly.
  size_t start = 0;
  while (start <= acceptEncoding.size()) {
    size_t end = acceptEncoding.find(',', start);
    if (end == std::string_view::npos) end = acceptEncoding.size();
    std::string_view item = acceptEncoding.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const size_t semicolon = item.find(';');
    std::string_view coding = item.substr(0, semicolon);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding == "gzip") {
      if (semicolon == std::string_view::npos) return true;
      std::string_view params = item.substr(semicolon + 1);
      while (!params.empty() && params.front() == ' ') params.remove_prefix(1);
      const bool refused =
          params == "q=0" || params == "q=0.0" || params == "q=0.00" || params == "q=0.000";
      return !refused;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace hg::server
