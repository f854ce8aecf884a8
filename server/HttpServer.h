// The event-driven HTTP/1.1 layer of hushgrove-server (Boost.Beast over Asio, one coroutine per
// connection on a small pool of threads): it reads requests within the limits below, refuses
// what breaks them with one clear status and one log line, and writes what a handler replies.
// A slow or idle client costs a socket and a few kilobytes, never a thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "HttpMessage.h"

namespace hg::server {

class UpgradeHandler;  // HttpUpgrade.h

struct HttpLimits {
  size_t maxHeaderBytes = 16 * 1024;  // request line and header fields (431 above)
  size_t maxHeaderFields = 100;       // 431 above
  // From the connection (or the first byte of a later request) to the end of the header; 408.
  std::chrono::milliseconds headerTimeout{10'000};
  // An open connection without a request in progress is closed after this.
  std::chrono::milliseconds idleTimeout{5'000};
  // Longest wait for one piece of a reply to leave; a client that stops reading is dropped.
  std::chrono::milliseconds sendTimeout{30'000};
  int maxConnections = 4096;           // open connections in all; 0: no cap
  int maxConnectionsPerAddress = 256;  // from one client address; 0: no cap
};

// Called on a server thread for every request that passed the limits; must not block for long.
using HttpHandler = std::function<void(const HttpRequest&, HttpReply&)>;

class HttpServer {
 public:
  HttpServer(const HttpLimits& limits, HttpHandler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds `host`:`port` (0: a free port) and answers on `threads` threads (0: one per core).
  // Connections made once this returns wait in the backlog until a thread accepts them.
  bool Start(const std::string& host, int port, int threads, std::string* error);
  // Stops accepting, closes idle connections, gives the requests under way up to 0.8 s to be
  // answered (with "Connection: close"), then closes the rest and joins the threads; also done
  // by the destructor.
  void Stop();

  int Port() const { return port_; }

  // Requests for `path` (any query) are handed to `handler` instead (WebSocket upgrades).
  // Set before Start; the handler must outlive the server.
  void SetUpgrade(std::string path, UpgradeHandler* handler);

 private:
  struct State;
  std::unique_ptr<State> state_;
  int port_ = 0;
  std::string upgradePath_;
  UpgradeHandler* upgrade_ = nullptr;
};

}  // namespace hg::server
