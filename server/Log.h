// Lines for the operator on stderr, each "<UTC time> hushgrove-server: <message>", and never a
// secret: a registered secret (a database password) is masked wherever it appears, and so is
// the password part of any URL ("scheme://user:PASSWORD@host"), whoever wrote the text (libpq's
// own messages included).
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hg::server {

// "2026-12-31T19:40:00.123Z".
std::string UtcTimestamp();
// The current time as an HTTP date ("Thu, 31 Dec 2026 19:40:00 GMT").
std::string HttpDateNow();

// Writes one line to stderr, masked.
void LogLine(std::string_view message);

// Masks `secret` in every later line (and in what Redacted returns). Empty: ignored.
void AddLogSecret(const std::string& secret);
// The password of a "scheme://user:password@..." URL, percent-decoded; empty when it has none.
std::string UrlPassword(std::string_view url);
// `text` with registered secrets and URL passwords replaced by "***".
std::string Redacted(std::string_view text);

// Logs the first report of each cause at once, then at most one line per cause per window that
// tells how many reports came since the last line, so a failing database cannot flood the log.
class ThrottledLog {
 public:
  explicit ThrottledLog(std::chrono::milliseconds window = std::chrono::seconds(10))
      : window_(window) {}
  void Report(const std::string& cause, std::string_view message);

 private:
  struct Cause {
    std::chrono::steady_clock::time_point loggedAt;
    int64_t unlogged = 0;
  };
  const std::chrono::milliseconds window_;
  std::mutex mutex_;
  std::unordered_map<std::string, Cause> causes_;
};

}  // namespace hg::server
