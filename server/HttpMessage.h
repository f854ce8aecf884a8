// The request and reply the server's handlers see, independent of the HTTP library that reads
// and writes them: the library parses into HttpRequest and sends what HttpReply holds.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CachedBody.h"

namespace hg::server {

struct HttpRequest {
  std::string method;  // as sent ("GET", "HEAD", ...)
  std::string target;  // as sent: path and query
  std::string path;    // percent-decoded path
  std::string query;   // raw query, without '?'
  std::vector<std::pair<std::string, std::string>> headers;
  std::string peer;  // the connection's remote address
  // The client's address: the peer, or the X-Real-IP a trusted proxy forwarded.
  std::string client;
  // Forwarding headers from a peer that is no trusted proxy: a proxy on the peer's host sent it
  // for a client it does not name, so `client` is not the real one.
  bool clientUnknown = false;

  bool IsHead() const { return method == "HEAD"; }
  // Header names compare case-insensitively; the first of repeated fields counts.
  bool HasHeader(std::string_view name) const;
  std::string_view Header(std::string_view name) const;
  // Query parameters, decoded ('+' and %XX); `found` tells a missing one from an empty one.
  std::string Param(std::string_view name, bool* found = nullptr) const;
};

struct HttpReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  // The body is `text` (built for this reply), or a view into cached bytes that `keep` holds
  // alive until the reply is written.
  std::string text;
  CachedBodyPtr keep;
  std::string_view shared;
  // HEAD and 304 send the headers only; Content-Length still tells the body's size for HEAD.
  bool headersOnly = false;
  // Work that may block (a database read): run on the server's work threads, never on the
  // threads that serve connections, and the reply it fills is sent when it is done.
  std::function<void(HttpReply&)> deferred;
  // The endpoint's name in the metrics ("static", "packs", ...).
  std::string_view endpoint = "other";

  void SetHeader(std::string name, std::string value);
  void SetText(std::string bytes, std::string_view contentType);
  void SetShared(CachedBodyPtr body, std::string_view bytes);
  std::string_view Body() const { return keep ? shared : std::string_view(text); }
};

// Decodes %XX escapes (and '+' as a space when `plusIsSpace`); false on a bad escape or NUL.
bool PercentDecode(std::string_view text, bool plusIsSpace, std::string* out);

}  // namespace hg::server
