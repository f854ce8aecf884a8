// The table room's relay inside one process, for the native tests and the simulator: the same
// protocol as the server's /room (docs/ROOM_PROTOCOL.md) between apps that share one relay, with
// delivery on each socket's next poll. It keeps its rooms in memory like the server does, and can
// drop a connection or lose every room as a network or a dying server would.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/RoomSocket.h"

namespace hg {

class RoomRelay : public RoomNetwork {
 public:
  explicit RoomRelay(uint64_t seed = 1);
  ~RoomRelay() override;
  std::unique_ptr<RoomSocket> Connect(const std::string& target) override;

  // The seat's connection drops without a close frame (its phone went to sleep, lost the network).
  void DropSeat(const std::string& code, int seat);
  // The relay dies: every connection drops and every room is forgotten; a host that comes back
  // with its token opens its room again.
  void LoseEverything();
  // What the relay holds: the codes of the open rooms and how many messages it carried.
  std::vector<std::string> OpenRooms() const;
  int messagesCarried() const { return carried_; }

  struct Connection;

 private:
  friend class RelaySocket;
  struct Room;
  void OnText(const std::shared_ptr<Connection>& from, const std::string& text);
  void OnGone(const std::shared_ptr<Connection>& connection);
  void Hello(const std::shared_ptr<Connection>& from, const std::string& type,
             const nlohmann::json& frame);
  void CloseWith(const std::shared_ptr<Connection>& connection, int code, const char* reason);
  std::string NewToken();

  Random random_;
  std::map<std::string, std::string> issued_;  // code -> host token
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::vector<std::weak_ptr<Connection>> connections_;
  int carried_ = 0;
};

}  // namespace hg
