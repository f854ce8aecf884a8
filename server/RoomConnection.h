// One table-room WebSocket: reads whole text messages within the size cap, writes what others
// send it in order through a bounded queue, and closes with a code and reason. Its own coroutine
// runs on the thread that accepted it; Send and Close may be called from any thread and reach it
// through its event loop. Only its coroutines hold it strongly: rooms and other connections keep
// weak references, so a connection ends with its socket.
#pragma once

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "HttpUpgrade.h"
#include "RoomLimits.h"
#include "RoomProtocol.h"

namespace hg::server {

struct Room;

class RoomConnection : public std::enable_shared_from_this<RoomConnection> {
 public:
  using Text = std::shared_ptr<const std::string>;
  // Called on the connection's thread for each message, for each limit the connection itself
  // keeps (size, kind of frame, rate; the close is on its way), and once when it has ended.
  struct Events {
    std::function<void(RoomConnection&, std::string_view)> message;
    std::function<void(RoomConnection&, RoomClose)> refused;
    std::function<void(RoomConnection&)> gone;
  };

  RoomConnection(HttpUpgrade& upgrade, const RoomLimits& limits);

  // Accepts the upgrade and reads until the connection ends.
  static boost::asio::awaitable<void> Run(std::shared_ptr<RoomConnection> self, Events events);

  // Any thread. Queues a message; a connection whose queue is over its cap is dropped.
  void Send(Text text);
  // Any thread. Sends what is queued, then the close frame; later messages are ignored.
  void Close(RoomClose close);

  // The connection's thread only.
  void HelloDone();
  const std::string& address() const { return address_; }
  const HttpRequest& request() const { return request_; }
  // Its place, set by the room service on the connection's thread.
  std::shared_ptr<Room> room;
  int seat = -1;  // -1: not in a room; 0: the host; 1...: a seat

 private:
  void Enqueue(Text text);
  void StartClose(RoomClose close);
  void Abort();
  bool TakeToken();
  static boost::asio::awaitable<void> Flush(std::shared_ptr<RoomConnection> self);

  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::asio::any_io_executor executor_;
  HttpRequest request_;
  std::string address_;
  RoomLimits limits_;
  boost::asio::steady_timer helloTimer_;
  bool helloDone_ = false;
  // Connection-thread state of the writer.
  std::deque<Text> outbox_;
  bool writing_ = false;
  bool closing_ = false;
  RoomClose close_{1000, ""};
  std::atomic<size_t> queued_ = 0;
  std::atomic<bool> aborted_ = false;
  // The message-rate bucket.
  double tokens_ = 0;
  std::chrono::steady_clock::time_point refilled_;
};

}  // namespace hg::server
