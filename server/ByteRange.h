// The Range header of a request for a body of known length. One satisfiable range is served
// alone (206); a range that starts past the end is refused (416); anything else - no header,
// another unit, a malformed or multi-part range - gets the whole body (200), which HTTP allows.
#pragma once

#include <cstdint>
#include <string_view>

namespace hg::server {

enum class RangeKind { Whole, One, Unsatisfiable };

struct ByteRange {
  uint64_t first = 0;
  uint64_t last = 0;  // inclusive, always < the body's length
};

RangeKind ParseRange(std::string_view header, uint64_t length, ByteRange* range);

}  // namespace hg::server
