// The table room's protocol constants: its version and every close code with the reason text
// the server sends (the app shows the text, or its own words for the code). The protocol is
// written down in docs/ROOM_PROTOCOL.md.
#pragma once

#include <cstdint>
#include <string_view>

namespace hg::server {

inline constexpr int kRoomProtocolVersion = 1;

struct RoomClose {
  uint16_t code;
  std::string_view reason;
};

namespace room_close {
inline constexpr RoomClose kCodeIssued{1000, "room code issued"};
inline constexpr RoomClose kGoingAway{1001, "server going away"};
inline constexpr RoomClose kTooLarge{1009, "message too large"};
inline constexpr RoomClose kMalformed{4400, "malformed message"};
inline constexpr RoomClose kNotHost{4401, "not the host of this room"};
inline constexpr RoomClose kRemoved{4403, "removed by the host"};
inline constexpr RoomClose kNoRoom{4404, "no such room"};
inline constexpr RoomClose kUnknownSeat{4405, "unknown seat"};
inline constexpr RoomClose kNoHello{4408, "no hello in time"};
inline constexpr RoomClose kReplaced{4409, "connected elsewhere"};
inline constexpr RoomClose kEnded{4410, "room closed by the host"};
inline constexpr RoomClose kIdle{4411, "room idle too long"};
inline constexpr RoomClose kFull{4412, "room full"};
inline constexpr RoomClose kSeatTaken{4413, "seat taken"};
inline constexpr RoomClose kLeft{4414, "left the room"};
inline constexpr RoomClose kCodeInUse{4415, "room code in use"};
inline constexpr RoomClose kNotReading{4420, "not reading"};
inline constexpr RoomClose kVersion{4426, "unsupported protocol version"};
inline constexpr RoomClose kTooMany{4429, "too many messages"};
inline constexpr RoomClose kTooManyRooms{4430, "too many rooms from this address"};
inline constexpr RoomClose kTooManyJoins{4431, "too many join attempts from this address"};
}  // namespace room_close

}  // namespace hg::server
