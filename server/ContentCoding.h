// Choosing the stored form of a body (plain, gzip, brotli) from a request's Accept-Encoding.
#pragma once

#include <string_view>

namespace hg::server {

enum class Coding { Identity, Gzip, Brotli };

// The accepted coding of highest quality among those available; brotli wins a tie (smaller).
// "*" stands for any coding not named; q=0 refuses one.
Coding ChooseCoding(std::string_view acceptEncoding, bool haveGzip, bool haveBrotli);

}  // namespace hg::server
