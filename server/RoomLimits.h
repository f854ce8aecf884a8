// The table room's limits; every one is settable so that tests can reach it quickly.
#pragma once

#include <chrono>
#include <cstddef>

namespace hg::server {

struct RoomLimits {
  int maxSeats = 20;
  size_t maxMessageBytes = 16 * 1024;  // one message's payload; 1009 above
  int messagesPerSecond = 30;          // per connection, with a burst of as many; 0: no cap
  int roomsPerAddress = 10;            // open rooms hosted from one client address; 0: no cap
  // Joins from one address that named no open room or no seat of it, per window: beyond them
  // every join from that address is refused until the window ends, so codes cannot be found
  // by trying. 0: no cap.
  int joinFailuresPerAddress = 30;
  std::chrono::milliseconds joinWindow{10 * 60'000};
  std::chrono::milliseconds roomIdle{2 * 3600'000};  // no message relayed this long: closed
  std::chrono::milliseconds helloTimeout{10'000};    // from the upgrade to the first message
  // A connection that sends no frame this long is dropped; it is pinged at half this time.
  std::chrono::milliseconds silenceTimeout{30'000};
  size_t maxQueuedBytes = 1024 * 1024;  // written to a connection but not yet taken by it
};

}  // namespace hg::server
