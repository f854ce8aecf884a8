// The frames of the table room protocol (docs/ROOM_PROTOCOL.md) and the app's own messages inside
// them: the table a phone picks its player from, a phone's claim of a player, the view of one
// seat and the Mayor's pick. Reading never trusts the other side: a frame or a message that is
// not what it claims to be reads as nothing.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "room/SeatView.h"

namespace hg {

using Json = nlohmann::json;

constexpr int kRoomProtocolVersion = 1;
constexpr int kRoomMaxSeats = 20;
constexpr size_t kRoomMaxNameBytes = 60;

// The players a phone may pick from: the host's list of names, the seat that holds each (0 for
// none), and whether a phone may add a name of its own (before the deal). The same message goes
// to every phone; each finds itself by its seat.
struct RoomTable {
  std::vector<std::string> names;
  std::vector<int> holders;
  bool newNames = true;

  // The player `seat` holds, -1 for none.
  int PlayerOf(int seat) const;
  bool operator==(const RoomTable&) const = default;
};

// A seat the host knows: the server's seat number, its key (to re-create the room), whether its
// phone is connected, and the player it holds (-1 until the phone picks one).
struct RoomSeat {
  int seat = 0;
  std::string seatKey;
  bool online = false;
  int player = -1;
};

// Hellos and requests.
std::string CreateFrame();
std::string HostFrame(const std::string& hostToken, const std::vector<RoomSeat>& seats);
std::string JoinFrame(const std::string& seatToken);
std::string SendFrame(const std::vector<int>& seats, const Json& data);
std::string SendToAllFrame(const Json& data);
std::string SeatSendFrame(const Json& data);
std::string RemoveFrame(int seat);
std::string EndFrame();
std::string LeaveFrame();

// The app's messages (the `data` of a send).
Json TableMessage(const RoomTable& table);
Json ViewMessage(const SeatView& view);
Json ClaimPlayerMessage(int player);
Json ClaimNameMessage(const std::string& name);
Json PickMessage(const std::string& word);
Json LookedMessage();
// The message's "kind", or "" when it has none.
std::string KindOf(const Json& data);
bool ReadTable(const Json& data, RoomTable* out);
bool ReadView(const Json& data, SeatView* out);

// A frame's parsed object; a discarded value when the text is no JSON object.
Json ParseFrame(const std::string& text);
// A string field, an integer field or a boolean field; the fallback when missing or of another
// kind.
std::string StringField(const Json& object, const char* key);
int IntField(const Json& object, const char* key, int fallback);
bool BoolField(const Json& object, const char* key, bool fallback);

// The room code as typed: trimmed, upper case; empty unless 6 characters of the code alphabet.
std::string NormalizeRoomCode(const std::string& typed);

}  // namespace hg
