// The table room's codes and tokens. A room code is 6 characters from an alphabet without
// look-alikes (no 0/O, 1/I/L), drawn from the system's CSPRNG. A host token is a random nonce
// signed with the server's room key for one code: any instance holding the same key can tell a
// host it issued from a stranger, so a room lost with its instance can be re-created under the
// same code by its host and by no one else. A seat token is signed the same way, so a phone
// rejoining a room that is being re-created is known not to be guessing codes. Rooms keep only a
// seat token's SHA-256 (the seat key), which the host may hold and hand back when it re-creates
// the room.
#pragma once

#include <string>
#include <string_view>

namespace hg::server {

inline constexpr std::string_view kRoomCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kRoomCodeLength = 6;

// A fresh code from the CSPRNG.
std::string NewRoomCode();
// Upper-cases `text` into `code` when it is a well-formed code.
bool ParseRoomCode(std::string_view text, std::string* code);

class RoomKey {
 public:
  // `secret` empty: a random key for this process only.
  explicit RoomKey(std::string_view secret = {});

  std::string IssueHostToken(std::string_view code) const;
  bool IsHostToken(std::string_view code, std::string_view token) const;
  std::string IssueSeatToken(std::string_view code) const;
  bool IsSeatToken(std::string_view code, std::string_view token) const;

 private:
  std::string Issue(std::string_view label, std::string_view code) const;
  bool Verify(std::string_view label, std::string_view code, std::string_view token) const;
  std::string Sign(std::string_view label, std::string_view code, std::string_view nonce) const;
  std::string key_;
};

// Lower-case hex SHA-256 of the token: what a room keeps and tells the host.
std::string SeatKeyOf(std::string_view seatToken);
bool IsSeatKey(std::string_view text);

}  // namespace hg::server
