// The Content-Type of a served file, chosen by its extension.
#pragma once

#include <string_view>

namespace hg::server {

struct ContentType {
  std::string_view mime;
  bool compressible;  // worth sending gzip-compressed (text and wasm; not mp3, png or packs)
};

ContentType ContentTypeFor(std::string_view fileName);

}  // namespace hg::server
