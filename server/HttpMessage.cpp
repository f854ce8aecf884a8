// Header look-up, query parameters and percent-decoding of requests.
#include "HttpMessage.h"

#include "HttpText.h"

namespace hg::server {

namespace {

// Gives 0 to 15, or -1 for any other character, which PercentDecode treats as a bad escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool HttpRequest::HasHeader(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return true;
  }
  return false;
}

std::string_view HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return {};
}

// Walks the pairs from left to right and returns the first match. A pair whose name or value does
// not decode is skipped, so a later one of the same name can still be found.
std::string HttpRequest::Param(std::string_view name, bool* found) const {
  if (found) *found = false;
  std::string_view rest = query;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const size_t equals = pair.find('=');
    std::string key;
    // Names are compared after decoding. Without '=' the whole pair is the name, so "a&b=1" has
    // `a` present with an empty value.
    if (!PercentDecode(pair.substr(0, equals), true, &key) || key != name) continue;
    std::string value;
    if (equals != std::string_view::npos && !PercentDecode(pair.substr(equals + 1), true, &value)) {
      continue;
    }
    if (found) *found = true;
    return value;
  }
  return {};
}

// Replaces the value of the first field that matches in any letter case, keeping the name as first
// spelled; otherwise appends.
void HttpReply::SetHeader(std::string name, std::string value) {
  for (auto& [key, old] : headers) {
    if (EqualsIgnoringCase(key, name)) {
      old = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpReply::SetText(std::string bytes, std::string_view contentType) {
  // Body() prefers `shared` while `keep` is set, so `keep` has to go for the new text to be sent.
  keep.reset();
  shared = {};
  text = std::move(bytes);
  SetHeader("Content-Type", std::string(contentType));
}

// `bytes` must point into memory that `body` keeps alive. Content-Type is left to the caller.
void HttpReply::SetShared(CachedBodyPtr body, std::string_view bytes) {
  text.clear();
  keep = std::move(body);
  shared = bytes;
}

bool PercentDecode(std::string_view text, bool plusIsSpace, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text, so a trailing "%4" fails. "%2F" gives 2 * 16 + 15 =
      // 47, a '/'.
      const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      c = ' ';
    }
    // Tested after decoding, so "%00" is refused like a raw NUL.
    if (c == '\0') return false;
    out->push_back(c);
  }
  return true;
}

}  // namespace hg::server
