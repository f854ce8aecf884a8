// gzip compression of replies that are built once and sent many times (the catalogue, the app's
// files). The HTTP library would otherwise compress every reply again, and slowly.
#pragma once

#include <string>
#include <string_view>

namespace hg::server {

// The bytes in gzip format, or empty text when zlib fails (the caller then sends them plain).
std::string GzipCompress(std::string_view bytes, int level);

}  // namespace hg::server
