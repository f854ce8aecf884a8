// The table room's transport: WebSocket connections to the app's own server, polled once a frame
// like HTTP. A backend only carries text frames and reports how a connection ended; what the
// frames mean is the room component's (room/).
#pragma once

#include <memory>
#include <string>

namespace hg {

struct RoomSocketEvent {
  enum class Kind { Opened, Message, Closed };
  Kind kind = Kind::Closed;
  std::string text;  // Message: the frame's text
  // Closed: the close code and reason the server sent; 1006 (no reason) when the connection
  // dropped or could not be opened.
  int closeCode = 0;
  std::string closeReason;
};

class RoomSocket {
 public:
  virtual ~RoomSocket() = default;
  // Sends one text frame; only after Opened (a frame sent before it, or after Closed, is dropped).
  virtual void Send(const std::string& text) = 0;
  // Closes from this side; no Closed event follows.
  virtual void Close() = 0;
  // The next event since the last call, in arrival order; false when there is none.
  virtual bool Poll(RoomSocketEvent* event) = 0;
};

class RoomNetwork {
 public:
  virtual ~RoomNetwork() = default;
  // Opens `target` ("/room" or "/room?code=CODE") on the app's own server. Never null: a
  // connection that cannot be opened reports Closed.
  virtual std::unique_ptr<RoomSocket> Connect(const std::string& target) = 0;
  // The address other phones open the app at ("https://host"): the join link starts with it.
  virtual std::string Origin() const { return ""; }
};

}  // namespace hg
