// The page's WebSocket for the table room.
#include "backends/web/WebRoom.h"

#include <cstdlib>

#include "backends/web/WebBridge.h"

namespace hg {
namespace {

// Carries the page's WebSocket events to the socket that polls them. Connect makes one inbox per
// connection; the socket owns it and the network keeps a weak reference under the connection's
// number. OnEvent finds the inbox by that number and queues the event, and Poll takes events out
// in arrival order.
class WebRoomSocket : public RoomSocket {
 public:
  WebRoomSocket(int id, std::shared_ptr<WebRoomNetwork::Inbox> inbox)
      : id_(id), inbox_(std::move(inbox)) {}
  ~WebRoomSocket() override { Close(); }
  void Send(const std::string& text) override {
    if (!closed_) js_room_send(id_, text.c_str());
  }
  void Close() override {
    if (closed_) return;
    closed_ = true;
    js_room_close(id_);
    inbox_->clear();
  }
  bool Poll(RoomSocketEvent* event) override {
    if (inbox_->empty()) return false;
    *event = std::move(inbox_->front());
    inbox_->pop_front();
    // Set only when the close event is polled, so a later Close or the destructor does not call
    // the page again.
    if (event->kind == RoomSocketEvent::Kind::Closed) closed_ = true;
    return true;
  }

 private:
  int id_;
  std::shared_ptr<WebRoomNetwork::Inbox> inbox_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<RoomSocket> WebRoomNetwork::Connect(const std::string& target) {
  const int id = nextId_++;
  auto inbox = std::make_shared<Inbox>();
  // Registered before the page connects, so an event raised during that call finds its inbox.
  inboxes_[id] = inbox;
  js_room_connect(id, target.c_str());
  return std::make_unique<WebRoomSocket>(id, std::move(inbox));
}

std::string WebRoomNetwork::Origin() const {
  char* origin = js_room_origin();
  std::string text = origin ? origin : "";
  std::free(origin);
  return text;
}

void WebRoomNetwork::OnEvent(int id, int kind, const std::string& text, int code) {
  const auto it = inboxes_.find(id);
  if (it == inboxes_.end()) return;
  const std::shared_ptr<Inbox> inbox = it->second.lock();
  if (!inbox) {
    inboxes_.erase(it);
    return;
  }
  RoomSocketEvent event;
  if (kind == 0) {
    event.kind = RoomSocketEvent::Kind::Opened;
  } else if (kind == 1) {
    event.kind = RoomSocketEvent::Kind::Message;
    event.text = text;
  } else {
    event.kind = RoomSocketEvent::Kind::Closed;
    // A socket that closed without a close frame reports 1006, as the browser does.
    event.closeCode = code > 0 ? code : 1006;
    event.closeReason = text;
    // No event follows a close; the locked pointer keeps the inbox alive for the push below.
    inboxes_.erase(it);
  }
  inbox->push_back(std::move(event));
}

}  // namespace hg
