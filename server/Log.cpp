// Timestamps, masking and throttling of the operator's log lines.
#include "Log.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "HttpMessage.h"

namespace hg::server {

namespace {

std::mutex& SecretsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& Secrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

void ReplaceAll(std::string* text, const std::string& secret) {
  for (size_t at = text->find(secret); at != std::string::npos; at = text->find(secret, at + 3)) {
    text->replace(at, secret.size(), "***");
  }
}

// "scheme://user:password@" → "scheme://user:***@", wherever such a URL appears in `text`.
void MaskUrlPasswords(std::string* text) {
  for (size_t scheme = text->find("://"); scheme != std::string::npos;
       scheme = text->find("://", scheme + 3)) {
    const size_t start = scheme + 3;
    const size_t end = text->find_first_of("/?# \t\n\"'", start);
    const size_t authorityEnd = end == std::string::npos ? text->size() : end;
    const size_t at = text->rfind('@', authorityEnd);
    if (at == std::string::npos || at < start) continue;
    const size_t colon = text->find(':', start);
    if (colon == std::string::npos || colon > at) continue;
    text->replace(colon + 1, at - colon - 1, "***");
  }
}

}  // namespace

std::string UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  char full[48];
  std::snprintf(full, sizeof full, "%.*s.%03dZ", static_cast<int>(length), text,
                static_cast<int>(millis));
  return full;
}

std::string HttpDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return std::string(text, length);
}

void AddLogSecret(const std::string& secret) {
  if (secret.empty()) return;
  std::lock_guard lock(SecretsMutex());
  Secrets().push_back(secret);
}

std::string UrlPassword(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "";
  const size_t start = scheme + 3;
  const size_t end = url.find_first_of("/?#", start);
  const std::string_view authority =
      url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  const size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return "";
  const size_t colon = authority.find(':');
  if (colon == std::string_view::npos || colon > at) return "";
  const std::string_view raw = authority.substr(colon + 1, at - colon - 1);
  std::string decoded;
  if (!PercentDecode(raw, false, &decoded)) return std::string(raw);
  return decoded;
}

std::string Redacted(std::string_view text) {
  std::string masked(text);
  {
    std::lock_guard lock(SecretsMutex());
    for (const std::string& secret : Secrets()) ReplaceAll(&masked, secret);
  }
  MaskUrlPasswords(&masked);
  return masked;
}

void LogLine(std::string_view message) {
  std::string line = UtcTimestamp();
  line += " hushgrove-server: ";
  line += Redacted(message);
  line += '\n';
  // One write per line, so lines from several threads never interleave.
  fwrite(line.data(), 1, line.size(), stderr);
}

void ThrottledLog::Report(const std::string& cause, std::string_view message) {
  const auto now = std::chrono::steady_clock::now();
  int64_t unlogged = 0;
  {
    std::lock_guard lock(mutex_);
    auto [slot, added] = causes_.try_emplace(cause);
    Cause& entry = slot->second;
    if (!added && now - entry.loggedAt < window_) {
      ++entry.unlogged;
      return;
    }
    unlogged = entry.unlogged;
    entry.loggedAt = now;
    entry.unlogged = 0;
  }
  std::string line(message);
  if (unlogged > 0) {
    line += " (" + std::to_string(unlogged + 1) + " times since the last such line)";
  }
  LogLine(line);
}

}  // namespace hg::server
