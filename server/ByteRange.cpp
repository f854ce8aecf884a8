// "bytes=first-last", "bytes=first-" and "bytes=-suffix", clamped to the body's length.
#include "ByteRange.h"

#include <charconv>

#include "HttpText.h"

namespace hg::server {

namespace {

// Digits only; `overflow` is set for a number too large for 64 bits.
bool ParseNumber(std::string_view text, uint64_t* value, bool* overflow) {
  *overflow = false;
  // Rejecting empty text here lets callers tell a missing number from zero; "bytes=-" ends up as
  // Whole this way.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *value);
  if (failure == std::errc::result_out_of_range) {
    *overflow = true;
    // An oversized number still counts as valid syntax. from_chars leaves *value unchanged in that
    // case, so callers must look at `overflow` before using the number.
    return true;
  }
  return failure == std::errc() && end == text.data() + text.size();
}

bool StartsWithBytesUnit(std::string_view header) {
  return EqualsIgnoringCase(header.substr(0, 6), "bytes=");
}

}  // namespace

RangeKind ParseRange(std::string_view header, uint64_t length, ByteRange* range) {
  header = TrimSpace(header);
  if (!StartsWithBytesUnit(header)) return RangeKind::Whole;
  const std::string_view spec = TrimSpace(header.substr(6));
  if (spec.find(',') != std::string_view::npos) return RangeKind::Whole;
  const size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return RangeKind::Whole;
  const std::string_view firstText = TrimSpace(spec.substr(0, dash));
  const std::string_view lastText = TrimSpace(spec.substr(dash + 1));
  bool overflow = false;
  if (firstText.empty()) {
    // The last `suffix` bytes.
    uint64_t suffix = 0;
    if (!ParseNumber(lastText, &suffix, &overflow)) return RangeKind::Whole;
    // A suffix beyond 64 bits is longer than any body, so it means the whole of it.
    if (overflow) suffix = length;
    if (suffix == 0 || length == 0) return RangeKind::Unsatisfiable;
    // For length 1000, "bytes=-200" gives 800 to 999; "bytes=-5000" starts at 0 instead of
    // wrapping below it.
    range->first = suffix >= length ? 0 : length - suffix;
    range->last = length - 1;
    return RangeKind::One;
  }
  uint64_t first = 0;
  if (!ParseNumber(firstText, &first, &overflow)) return RangeKind::Whole;
  // An empty body always ends in this branch, because first >= 0 holds, so length - 1 further down
  // cannot wrap.
  if (overflow || first >= length) {
    // A syntactically valid range that is backwards stays malformed, even past the end.
    uint64_t last = 0;
    bool lastOverflow = false;
    // For length 100, "bytes=200-150" is Whole while "bytes=200-300" is Unsatisfiable.
    if (!lastText.empty() && ParseNumber(lastText, &last, &lastOverflow) && !overflow &&
        !lastOverflow && last < first) {
      return RangeKind::Whole;
    }
    return RangeKind::Unsatisfiable;
  }
  uint64_t last = length - 1;
  if (!lastText.empty()) {
    uint64_t asked = 0;
    if (!ParseNumber(lastText, &asked, &overflow)) return RangeKind::Whole;
    // An end that overflows or passes the body keeps the clamped value: "bytes=900-5000" of 1000
    // bytes gives 900 to 999.
    if (!overflow) {
      if (asked < first) return RangeKind::Whole;
      if (asked < last) last = asked;
    }
  }
  range->first = first;
  range->last = last;
  return RangeKind::One;
}

}  // namespace hg::server
