// A WebSocket client of the table room (Beast's client over its own event loop), for tests that
// talk to the built server binary: every operation waits at most a given time, and a close
// leaves the code and reason the server sent.
#pragma once

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace hg::server::testing {

using Json = nlohmann::json;

// A message's "type", or "" when it has none (or is no message).
std::string TypeOf(const Json& message);

class RoomClient {
 public:
  static constexpr std::chrono::milliseconds kWait{5000};

  // Opens ws://127.0.0.1:port`target` from `source` (another loopback address) when given.
  bool Connect(int port, const std::string& target, const std::string& source = "");
  // A header for the handshake (X-Real-IP, as a proxy would send it); before Connect.
  void SetHeader(const std::string& name, const std::string& value);
  bool SendText(const std::string& text);
  bool SendBinary(const std::string& bytes);
  bool Send(const Json& message) { return SendText(message.dump()); }
  // The next message, or false when the connection closed or nothing came in time.
  bool ReadText(std::string* text, std::chrono::milliseconds wait = kWait);
  // The next message parsed; a null value when none came.
  Json Read(std::chrono::milliseconds wait = kWait);
  // Reads until the server closes; true when it did within `wait`.
  bool WaitClosed(std::chrono::milliseconds wait = kWait);
  void Close();

  int closeCode() const { return closeCode_; }
  const std::string& closeReason() const { return closeReason_; }
  bool timedOut() const { return timedOut_; }

 private:
  template <class Start>
  bool Await(Start start, std::chrono::milliseconds wait);
  void NoteClose();

  boost::asio::io_context io_{1};
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_{io_};
  std::vector<std::pair<std::string, std::string>> headers_;
  bool open_ = false;
  bool timedOut_ = false;
  int closeCode_ = 0;  // 0: not closed by the server (yet)
  std::string closeReason_;
};

// A room made through the protocol: its code, the host's token and the host's connection.
struct HostedRoom {
  std::string code;
  std::string hostToken;
  RoomClient host;
};

// Asks for a code and hosts it; false (with a test failure) when either step fails.
bool CreateRoom(int port, HostedRoom* room, const std::string& source = "");
// Joins `code` as a new seat (or the given one); the `joined` message, or null.
Json JoinRoom(int port, const std::string& code, RoomClient* seat, const Json& extra = {},
              const std::string& source = "");

}  // namespace hg::server::testing
