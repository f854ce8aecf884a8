// The room component's transport over a real WebSocket client (Beast's), for the tests that run
// the app's host and player sides against the built server on loopback. Each connection has its
// own event loop, advanced by Poll as a frame would.
#pragma once

#include <memory>
#include <string>

#include "platform/RoomSocket.h"

namespace hg::server::testing {

class BeastRoomNetwork : public RoomNetwork {
 public:
  explicit BeastRoomNetwork(int port) : port_(port) {}
  std::unique_ptr<RoomSocket> Connect(const std::string& target) override;

 private:
  int port_;
};

}  // namespace hg::server::testing
