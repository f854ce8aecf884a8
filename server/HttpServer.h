// The event-driven HTTP/1.1 layer of hushgrove-server (Boost.Beast over Asio, one coroutine per
// connection on a small pool of threads): it reads requests within the limits below, refuses
// what breaks them with one clear status and one log line, and writes what a handler replies.
// A slow or idle client costs a socket and a few kilobytes, never a thread; work that may block
// runs on separate work threads, so the connections' threads never wait for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  // Each connection's kernel send buffer (SO_SNDBUF; the kernel doubles it); 0: the system's.
  int sendBufferBytes = 64 * 1024;
  // Kernel memory that connections which stopped reading may pin in all; past it the one that
  // stalled longest is closed. 0: no budget.
  int64_t sendBudgetBytes = int64_t{64} << 20;
  // Peers whose X-Real-IP names the client (nginx in front); the per-address cap counts that.
  std::vector<std::string> trustedProxies;
  int workThreads = 4;      // for replies' deferred work
  int maxQueuedWork = 256;  // deferred replies waiting at most; beyond, 503
};

// Called on a server thread for every request that passed the limits; must not block: work that
// may goes into the reply's `deferred`.
using HttpHandler = std::function<void(const HttpRequest&, HttpReply&)>;
// Called after each reply is sent: its body bytes and the time from the end of the request's
// header to the end of the reply.
using HttpObserver = std::function<void(const HttpRequest&, const HttpReply&, uint64_t bytes,
                                        std::chrono::steady_clock::duration took)>;

struct HttpStats {
  int64_t openConnections = 0;
  std::map<std::string, int64_t> refusals;  // by reason
};

class HttpServer {
 public:
  HttpServer(const HttpLimits& limits, HttpHandler handler, HttpObserver observer = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds `host`:`port` (0: a free port) and answers on `threads` threads (0: one per core),
  // each of which accepts. Connections made once this returns wait in the backlog until then.
  bool Start(const std::string& host, int port, int threads, std::string* error);
  // Stops accepting, closes idle connections, gives the requests under way up to 0.8 s to be
  // answered (with "Connection: close"), then closes the rest and joins the threads; also done
  // by the destructor.
  void Stop();
  // Closes the listening sockets only (new connections are refused, a proxy tries the next
  // instance); the connections open go on. Stop does it too.
  void StopAccepting();

  int Port() const { return port_; }
  int Threads() const;
  HttpStats Stats();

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
