// The built hushgrove-server binary run as a child process over a temporary folder, and raw
// TCP connections to it, for tests that must see exactly what goes over the wire (malformed
// requests, slow or idle clients, floods).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "ServerFixture.h"

namespace hg::server::testing {

extern const std::string kServerBinary;

// What a run of the binary to its end gave.
struct BinaryRun {
  int exitCode = -1;  // -1: killed, or still running at the time-out
  std::string out;
  std::string err;
};
// Runs the binary with `args` to its end, killing it after `timeout`.
BinaryRun RunServerBinary(const std::vector<std::string>& args, std::chrono::milliseconds timeout);

class ServerProcess {
 public:
  // Starts the binary with `args` (after --port 0) and waits for its address line; `prefix`
  // runs it under another program (such as prlimit).
  bool Start(const std::vector<std::string>& args, std::string* error,
             const std::vector<std::string>& prefix = {});
  // True while the process runs.
  bool Alive();
  // The line it printed on stdout.
  const std::string& AddressLine() const { return addressLine_; }
  // SIGKILL by default: the tests that need a clean stop send SIGTERM themselves.
  // Returns the wait status (0 when no process was running).
  int Kill(int signal = 9);
  ~ServerProcess() { Kill(); }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // What the server wrote to stderr so far.
  std::string Log() const;
  // Resident memory in KiB (from /proc), 0 when unknown.
  long ResidentKiB() const;

 private:
  TempDir logDir_;
  pid_t pid_ = 0;
  int port_ = 0;
  std::string addressLine_;
};

struct RawReply {
  int status = -1;  // -1: no status line before the connection closed or the time ran out
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
  std::string Header(const std::string& lowerName) const {
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
  }
};

class RawConnection {
 public:
  // Connects from `source` (another loopback address such as 127.0.0.2) when given; a
  // `receiveBuffer` above 0 caps the socket's receive buffer (SO_RCVBUF) before connecting.
  bool Connect(int port, const std::string& source = "", int receiveBuffer = 0);
  ~RawConnection();
  bool Send(const std::string& bytes);
  // Reads one reply (Content-Length bodies; HEAD when `head`), waiting at most `timeout`.
  RawReply Read(std::chrono::milliseconds timeout, bool head = false);
  // True when the server closes the connection within `timeout` (reads and drops any bytes).
  bool ClosedWithin(std::chrono::milliseconds timeout);
  void Close();

 private:
  bool Fill(std::chrono::steady_clock::time_point deadline);
  int fd_ = -1;
  std::string pending_;
};

}  // namespace hg::server::testing
