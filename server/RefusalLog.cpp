// Rate-limited refusal lines.
#include "RefusalLog.h"

#include <cstdio>
#include <ctime>

namespace hg::server {

namespace {

// Writes up to this many refusals per clock second to stderr and counts the rest, which the first
// refusal of a later second reports.
constexpr int kLinesPerSecond = 20;

}  // namespace

void RefusalLog::Refused(int status, std::string_view reason, std::string_view address) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  int64_t seen = second_.load();
  // Of several threads that see the same old second, the exchange lets one reset and report.
  if (seen != now && second_.compare_exchange_strong(seen, now)) {
    linesThisSecond_ = 0;
    const int64_t dropped = dropped_.exchange(0);
    if (dropped > 0) {
      fprintf(stderr, "hushgrove-server: %lld more refusals not logged\n",
              static_cast<long long>(dropped));
    }
  }
  // fetch_add returns the count before this call, so 0 to 19 print and 20 is dropped.
  if (linesThisSecond_.fetch_add(1) >= kLinesPerSecond) {
    ++dropped_;
    return;
  }
  fprintf(stderr, "hushgrove-server: refused %d (%.*s) from %.*s\n", status,
          static_cast<int>(reason.size()), reason.data(), static_cast<int>(address.size()),
          address.data());
}

}  // namespace hg::server
