// One log line per refused request or connection (status, reason, client address; never a
// target or a header value, which may hold an access code), at most a few per second so that a
// flood cannot fill the disk; every refusal is counted by its reason for the metrics.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace hg::server {

class RefusalLog {
 public:
  void Refused(int status, std::string_view reason, std::string_view address);
  // Refusals so far by reason.
  std::map<std::string, int64_t> Counts();

 private:
  std::atomic<int64_t> second_ = 0;
  std::atomic<int> linesThisSecond_ = 0;
  std::atomic<int64_t> dropped_ = 0;
  std::mutex countsMutex_;
  std::map<std::string, int64_t, std::less<>> counts_;
};

}  // namespace hg::server
