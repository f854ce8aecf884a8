// Writing access-log lines, each whole under one lock.
#include "AccessLog.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "Log.h"

namespace hg::server {

// Opens one log target and appends a JSON object to it per reply. The file pointer is also the
// on/off switch: while it is null, Write does nothing. The destructor closes the stream only if
// ownsFile_ was set, which the stdout branch does not do.
AccessLog::~AccessLog() {
  if (file_ && ownsFile_) fclose(file_);
}

bool AccessLog::Open(const std::string& target, std::string* error) {
  if (target == "-") {
    file_ = stdout;
    return true;
  }
  file_ = fopen(target.c_str(), "ae");
  if (!file_) {
    *error = "cannot open the access log " + target + ": " + std::strerror(errno);
    return false;
  }
  ownsFile_ = true;
  return true;
}

void AccessLog::Write(const HttpRequest& request, int status, uint64_t bytes, double milliseconds) {
  if (!file_) return;
  // The duration is cut, not rounded, to whole microseconds: 1.23456 ms becomes 1234 and is logged
  // as 1.234.
  nlohmann::ordered_json line = {
      {"time", UtcTimestamp()},
      {"method", request.method},
      {"path", request.path},
      {"status", status},
      {"bytes", bytes},
      {"duration_ms", static_cast<double>(static_cast<int64_t>(milliseconds * 1000)) / 1000},
      {"client", request.client},
  };
  // Paths are what clients sent: invalid UTF-8 is replaced, never an abort.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  // Taken after the text is built, so threads wait only for the write and flush.
  std::lock_guard lock(mutex_);
  fwrite(text.data(), 1, text.size(), file_);
  fflush(file_);
}

}  // namespace hg::server
