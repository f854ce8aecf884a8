// Rate-limited refusal lines.
#include "RefusalLog.h"

#include <ctime>

#include "Log.h"

namespace hg::server {

namespace {

constexpr int kLinesPerSecond = 20;

}  // namespace

void RefusalLog::Refused(int status, std::string_view reason, std::string_view address) {
  {
    std::lock_guard lock(countsMutex_);
    auto found = counts_.find(reason);
    // The map's transparent comparator lets find take the string_view, so a std::string is built
    // only for a reason's first refusal.
    if (found == counts_.end()) found = counts_.emplace(std::string(reason), 0).first;
    ++found->second;
  }
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  int64_t seen = second_.load();
  // Of threads that saw the same old second, one wins the exchange and reports the drops; with no
  // further refusal, they stay unreported.
  if (seen != now && second_.compare_exchange_strong(seen, now)) {
    linesThisSecond_ = 0;
    const int64_t dropped = dropped_.exchange(0);
    if (dropped > 0) LogLine(std::to_string(dropped) + " more refusals not logged");
  }
  // fetch_add returns the count before adding, so 0 to 19 pass and 20 is dropped.
  if (linesThisSecond_.fetch_add(1) >= kLinesPerSecond) {
    ++dropped_;
    return;
  }
  // Status 0: a connection closed without a reply.
  LogLine((status == 0 ? std::string("closed") : "refused " + std::to_string(status)) + " (" +
          std::string(reason) + ") from " + std::string(address));
}

std::map<std::string, int64_t> RefusalLog::Counts() {
  std::lock_guard lock(countsMutex_);
  // Copied under the lock, so the caller can walk the result while refusals continue.
  return std::map<std::string, int64_t>(counts_.begin(), counts_.end());
}

}  // namespace hg::server
