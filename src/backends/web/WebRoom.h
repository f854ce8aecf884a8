// The table room's WebSocket in the page: the core numbers its connections, web/platform.js opens
// them on the page's own origin (wss: on https) and hands every event back through hg_room_event,
// queued here until the socket's next poll.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/RoomSocket.h"

namespace hg {

class WebRoomNetwork : public RoomNetwork {
 public:
  std::unique_ptr<RoomSocket> Connect(const std::string& target) override;
  std::string Origin() const override;
  // From the page: 0 opened, 1 a text frame, 2 closed (code and reason).
  void OnEvent(int id, int kind, const std::string& text, int code);

  using Inbox = std::deque<RoomSocketEvent>;

 private:
  std::map<int, std::weak_ptr<Inbox>> inboxes_;
  int nextId_ = 1;
};

}  // namespace hg
