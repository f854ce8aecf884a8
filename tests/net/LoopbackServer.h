// A real HTTP server on 127.0.0.1 for the network tests (cpp-httplib on its own thread), and a
// frame runner that waits in real time, since replies arrive on the network's clock.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "backends/headless/HeadlessApp.h"

namespace hg::test {

class LoopbackServer {
 public:
  httplib::Server server;

  // Handlers are added to `server` before Start().
  void Start() {
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server.set_keep_alive_max_count(1);
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() { Stop(); }
  void Stop() {
    release = true;
    if (thread_.joinable()) {
      server.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Stalling handlers wait until this turns true (set by Stop, so no test waits for them).
  std::atomic<bool> release{false};
  void WaitForRelease() {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  int port_ = 0;
  std::thread thread_;
};

// Steps frames (1 ms of real time apart) until `done` holds or `realSeconds` pass.
inline bool RunUntilReal(HeadlessApp& app, const std::function<bool()>& done,
                         double realSeconds = 10) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(realSeconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A port on which nothing listens: bound once, then closed again.
inline int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  close(fd);  // never listened on: a connection is refused
  return ntohs(addr.sin_port);
}

}  // namespace hg::test
