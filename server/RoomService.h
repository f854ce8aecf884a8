// The table room relay behind /room: rooms of one host and up to RoomLimits::maxSeats seats,
// each message carried from the host to the seats it names or from a seat to its host and to no
// one else. Rooms live in memory only; a message is held until it is written and never logged
// (only counts are kept). docs/ROOM_PROTOCOL.md is the protocol the app follows.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <unordered_map>

#include "HttpUpgrade.h"
#include "RefusalLog.h"
#include "RoomLimits.h"
#include "RoomProtocol.h"
#include "RoomTokens.h"

namespace hg::server {

class RoomConnection;
struct Room;

struct RoomStats {
  int64_t rooms = 0;                        // open now
  int64_t connections = 0;                  // open now
  int64_t messages = 0;                     // relayed since start
  int64_t deliveries = 0;                   // messages written to a recipient's queue since start
  std::map<std::string, int64_t> refusals;  // by reason
};

class RoomService : public UpgradeHandler {
 public:
  // `key` signs host tokens; instances that must re-create each other's rooms share it.
  // Empty: a random key, good for this process only.
  RoomService(const RoomLimits& limits, std::string_view key);
  ~RoomService() override;
  RoomService(const RoomService&) = delete;
  RoomService& operator=(const RoomService&) = delete;

  // The sweeper of idle rooms runs between these (Stop before the HTTP threads stop).
  void Start();
  void Stop();
  // Before a stop: every room connection is closed with 1001 (its phone reconnects at once and
  // the proxy sends it to another instance), and so is any that arrives later. Waits up to
  // `wait` for the connections to end.
  void GoAway(std::chrono::milliseconds wait);

  boost::asio::awaitable<void> Serve(HttpUpgrade& connection) override;
  RoomStats Stats();

 private:
  struct AddressCounts {
    int rooms = 0;
    int joinFailures = 0;
    std::chrono::steady_clock::time_point windowStart;
  };

  void OnMessage(RoomConnection& connection, std::string_view text);
  void OnGone(RoomConnection& connection);
  void Refuse(RoomConnection& connection, RoomClose close);

  void Create(RoomConnection& connection);
  void Host(RoomConnection& connection, const nlohmann::json& message);
  void Join(RoomConnection& connection, const nlohmann::json& message);
  void HostSend(RoomConnection& connection, const nlohmann::json& message);
  void SeatSend(RoomConnection& connection, const nlohmann::json& message);
  void Remove(RoomConnection& connection, int seat, RoomClose close);
  void End(Room& room, RoomClose close);
  void Sweep();

  // Under mutex_.
  bool JoinsBlocked(const std::string& address, std::chrono::steady_clock::time_point now);
  void CountJoinFailure(const std::string& address);
  void Forget(Room& room);

  const RoomLimits limits_;
  const RoomKey key_;
  RefusalLog log_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;
  std::unordered_map<std::string, AddressCounts> addresses_;

  std::atomic<int64_t> connections_ = 0;
  // Every connection being served, for GoAway (rooms know only those past their hello).
  std::mutex liveMutex_;
  std::unordered_map<RoomConnection*, std::weak_ptr<RoomConnection>> live_;
  std::atomic<bool> goingAway_ = false;
  std::atomic<int64_t> messages_ = 0;
  std::atomic<int64_t> deliveries_ = 0;

  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  bool stopping_ = false;
  std::thread sweeper_;
};

}  // namespace hg::server
