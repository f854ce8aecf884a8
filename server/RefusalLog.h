// One stderr line per refused request or connection (status, reason, client address; never a
// target or a header value, which may hold an access code), at most a few per second so that a
// flood cannot fill the disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace hg::server {

class RefusalLog {
 public:
  void Refused(int status, std::string_view reason, std::string_view address);

 private:
  std::atomic<int64_t> second_ = 0;
  std::atomic<int> linesThisSecond_ = 0;
  std::atomic<int64_t> dropped_ = 0;
};

}  // namespace hg::server
