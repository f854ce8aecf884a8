// The in-process table room relay.
#include "backends/headless/RoomRelay.h"

#include <openssl/sha.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hg {

using Json = nlohmann::json;

namespace {

// Passes JSON frames between one host and up to 20 seats per room, by plain function calls. A
// socket's Send runs OnText at once, the opening frame goes on to Hello, and replies wait in the
// receivers' inboxes until they Poll. A create frame yields a code and a host token in issued_, a
// host frame with that token opens the room in rooms_, and join frames then take seats.
// Connections end through CloseWith or the socket's own Close, which both call OnGone to tell the
// other side; clearing hello beforehand keeps OnGone silent.
constexpr int kSeats = 20;
// Leaves out 0, 1, I, L and O, which are easily misread. Its 31 characters match the bound Hello
// uses when it draws a code.
constexpr const char* kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// Gives the SHA-256 of the token as 64 lowercase hex digits, the byte 0x3f becoming "3f". Rooms
// store this key, so a seat token is checked by hashing it again.
std::string SeatKeyOf(const std::string& token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

// "/room?code=ab2c3d" gives "AB2C3D", and a target without the prefix gives "". The length is not
// checked until Hello.
std::string CodeOf(const std::string& target) {
  const std::string prefix = "/room?code=";
  if (target.rfind(prefix, 0) != 0) return "";
  std::string code = target.substr(prefix.size());
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

}  // namespace

struct RoomRelay::Connection {
  std::string code;  // from the address; empty for /room
  bool hello = false;
  bool host = false;
  // 0 until a join succeeds, and 0 again once the host has removed the seat.
  int seat = 0;
  bool open = true;
  std::deque<RoomSocketEvent> inbox;

  void Deliver(std::string text) {
    if (!open) return;
    RoomSocketEvent event;
    event.kind = RoomSocketEvent::Kind::Message;
    event.text = std::move(text);
    inbox.push_back(std::move(event));
  }
};

// Lives from the first accepted host frame until the host ends it or LoseEverything runs. It
// outlasts a dropped host connection, so the host can resume it.
struct RoomRelay::Room {
  std::string hostToken;
  std::shared_ptr<Connection> host;
  struct Seat {
    // A set key without a connection is a seat whose player is offline: it stays reserved for the
    // holder of the token.
    std::string key;  // empty: free
    std::shared_ptr<Connection> connection;
  };
  // Seat numbers start at 1 and index the array directly; slot 0 is left unused.
  Seat seats[kSeats + 1];

  void ToHost(const Json& message) {
    // With no host connected the message is dropped, not kept for later.
    if (host) host->Deliver(message.dump());
  }
  void ToSeats(const Json& message) {
    for (Seat& seat : seats)
      if (seat.connection) seat.connection->Deliver(message.dump());
  }
};

// Holds a plain pointer to the relay and calls into it, so the relay must outlive its sockets.
class RelaySocket : public RoomSocket {
 public:
  RelaySocket(RoomRelay& relay, std::shared_ptr<RoomRelay::Connection> connection)
      : relay_(&relay), connection_(std::move(connection)) {}
  ~RelaySocket() override { Close(); }
  void Send(const std::string& text) override {
    if (connection_->open) relay_->OnText(connection_, text);
  }
  // Closing from this side discards unread events and queues no Closed event, unlike CloseWith.
  void Close() override {
    if (!connection_->open) return;
    connection_->open = false;
    connection_->inbox.clear();
    relay_->OnGone(connection_);
  }
  bool Poll(RoomSocketEvent* event) override {
    if (connection_->inbox.empty()) return false;
    *event = std::move(connection_->inbox.front());
    connection_->inbox.pop_front();
    return true;
  }

 private:
  RoomRelay* relay_;
  std::shared_ptr<RoomRelay::Connection> connection_;
};

RoomRelay::RoomRelay(uint64_t seed) : random_(seed) {}

RoomRelay::~RoomRelay() = default;

// Succeeds for whatever target is given: the code is not looked up until the first frame arrives.
std::unique_ptr<RoomSocket> RoomRelay::Connect(const std::string& target) {
  auto connection = std::make_shared<Connection>();
  connection->code = CodeOf(target);
  RoomSocketEvent opened;
  opened.kind = RoomSocketEvent::Kind::Opened;
  connection->inbox.push_back(opened);
  // The list holds weak pointers, so entries of destroyed sockets are swept out here.
  std::erase_if(connections_, [](const auto& c) { return c.expired(); });
  connections_.push_back(connection);
  return std::make_unique<RelaySocket>(*this, connection);
}

std::string RoomRelay::NewToken() {
  static const char* kHex = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 48; ++i) token += kHex[random_.Range(0, 16)];
  return token;
}

// Queues the Closed event behind messages already waiting, so the peer still reads those first.
// The event must go in directly, since Deliver drops text once open is false.
void RoomRelay::CloseWith(const std::shared_ptr<Connection>& connection, int code,
                          const char* reason) {
  if (!connection->open) return;
  RoomSocketEvent closed;
  closed.kind = RoomSocketEvent::Kind::Closed;
  closed.closeCode = code;
  closed.closeReason = reason;
  connection->inbox.push_back(closed);
  OnGone(connection);
  connection->open = false;
}

// Detaches the connection but leaves the seat's key, so the player can rejoin; "gone" is false for
// that reason. Comparing pointers keeps an old connection from detaching the one that replaced it.
void RoomRelay::OnGone(const std::shared_ptr<Connection>& connection) {
  if (!connection->hello || connection->code.empty()) return;
  const auto it = rooms_.find(connection->code);
  if (it == rooms_.end()) return;
  Room& room = *it->second;
  if (connection->host && room.host == connection) {
    room.host.reset();
    room.ToSeats({{"type", "host-status"}, {"online", false}});
  } else if (!connection->host && connection->seat > 0 &&
             room.seats[connection->seat].connection == connection) {
    room.seats[connection->seat].connection.reset();
    room.ToHost({{"type", "seat-left"}, {"seat", connection->seat}, {"gone", false}});
  }
}

void RoomRelay::OnText(const std::shared_ptr<Connection>& from, const std::string& text) {
  // With exceptions turned off, invalid JSON gives a discarded value, which is not an object and
  // so ends as an empty type.
  const Json frame = Json::parse(text, nullptr, false);
  const std::string type =
      frame.is_object() && frame.contains("type") && frame["type"].is_string() ? frame["type"] : "";
  if (type.empty()) return CloseWith(from, 4400, "malformed message");
  if (!from->hello) return Hello(from, type, frame);
  // Counts frames sent after an accepted hello, including "remove", "leave" and refused ones.
  ++carried_;
  const auto it = rooms_.find(from->code);
  if (it == rooms_.end()) return CloseWith(from, 4404, "no such room");
  Room& room = *it->second;
  if (from->host) {
    if (type == "send" && frame.contains("data")) {
      const Json message{{"type", "message"}, {"data", frame["data"]}};
      if (frame["to"] == "all") {
        room.ToSeats(message);
      } else if (frame["to"].is_array()) {
        for (const Json& seat : frame["to"]) {
          // A non-integer entry becomes 0 and is skipped, as are seats out of range or offline:
          // [3, "x", 25] reaches seat 3 at most.
          const int n = seat.is_number_integer() ? seat.get<int>() : 0;
          if (n >= 1 && n <= kSeats && room.seats[n].connection)
            room.seats[n].connection->Deliver(message.dump());
        }
      }
    } else if (type == "remove") {
      const int n = frame.value("seat", 0);
      if (n < 1 || n > kSeats || room.seats[n].key.empty()) return;
      // Without its key the seat is free again and the removed player's token no longer matches.
      room.seats[n].key.clear();
      if (auto seat = std::move(room.seats[n].connection)) {
        // Seat 0 makes OnGone skip this connection, so the host gets just the message below, with
        // "gone" true.
        seat->seat = 0;
        CloseWith(seat, 4403, "removed by the host");
      }
      room.ToHost({{"type", "seat-left"}, {"seat", n}, {"gone", true}});
    } else if (type == "end") {
      const std::string code = from->code;
      for (Room::Seat& seat : room.seats)
        if (auto connection = std::move(seat.connection)) {
          // Cleared so that closing many connections does not send a "seat-left" for each one.
          connection->hello = false;
          CloseWith(connection, 4410, "room closed by the host");
        }
      from->hello = false;
      CloseWith(from, 4410, "room closed by the host");
      // Erased after the loop because room refers into this map. Dropping the issued token as well
      // means the host cannot reopen this code.
      rooms_.erase(code);
      issued_.erase(code);
    } else {
      CloseWith(from, 4400, "malformed message");
    }
    return;
  }
  if (type == "send" && frame.contains("data")) {
    // The relay fills in the sender's seat number itself, and a seat's messages go to the host
    // alone.
    room.ToHost({{"type", "message"}, {"from", from->seat}, {"data", frame["data"]}});
  } else if (type == "leave") {
    const int n = from->seat;
    // Key, connection and hello are cleared before the close, so the host hears of one final
    // departure and not also of a temporary one.
    room.seats[n].key.clear();
    room.seats[n].connection.reset();
    from->hello = false;
    CloseWith(from, 4414, "left the room");
    room.ToHost({{"type", "seat-left"}, {"seat", n}, {"gone", true}});
  } else {
    CloseWith(from, 4400, "malformed message");
  }
}

void RoomRelay::Hello(const std::shared_ptr<Connection>& from, const std::string& type,
                      const Json& frame) {
  if (!frame.contains("v") || !frame["v"].is_number_integer())
    return CloseWith(from, 4400, "malformed message");
  if (frame["v"] != 1) return CloseWith(from, 4426, "unsupported protocol version");
  if (type == "create") {
    std::string code;
    do {
      code.clear();
      // Six characters are drawn, and the whole code is drawn again if it is already issued.
      for (int i = 0; i < 6; ++i) code += kAlphabet[random_.Range(0, 31)];
    } while (issued_.count(code));
    const std::string token = NewToken();
    issued_[code] = token;
    from->Deliver(Json{{"type", "created"}, {"v", 1}, {"code", code}, {"hostToken", token}}.dump());
    // Creating opens no room: the caller must connect again with the code in the address and send
    // a host frame.
    return CloseWith(from, 1000, "room code issued");
  }
  if (from->code.size() != 6 || (type != "host" && type != "join"))
    return CloseWith(from, 4400, "malformed message");
  // Set ahead of the remaining checks; each refusal below takes it back before closing.
  from->hello = true;
  if (type == "host") {
    const std::string token = frame.value("hostToken", "");
    // issued_ survives LoseEverything, which is how a returning host proves itself to a relay that
    // has lost its rooms.
    const auto issued = issued_.find(from->code);
    if (issued == issued_.end() || issued->second != token) {
      from->hello = false;
      return CloseWith(from, 4401, "not the host of this room");
    }
    auto& slot = rooms_[from->code];
    const bool resumed = slot != nullptr;
    if (!slot) {
      slot = std::make_unique<Room>();
      slot->hostToken = token;
      // Seat keys from the host are restored in a new room only, so players' old tokens work again
      // after a loss. A room that still exists keeps its own keys.
      if (frame.contains("seats") && frame["seats"].is_array())
        for (const Json& entry : frame["seats"]) {
          const int n = entry.value("seat", 0);
          if (n >= 1 && n <= kSeats) slot->seats[n].key = entry.value("seatKey", "");
        }
    }
    Room& room = *slot;
    if (auto previous = std::move(room.host)) {
      // Silences OnGone, so the seats do not see the host go offline during a takeover.
      previous->hello = false;
      CloseWith(previous, 4409, "connected elsewhere");
    }
    room.host = from;
    from->host = true;
    Json seats = Json::array();
    // A newly opened room reports an empty list, even when the host has just supplied keys.
    if (resumed)
      for (int n = 1; n <= kSeats; ++n)
        if (!room.seats[n].key.empty())
          seats.push_back({{"seat", n},
                           {"seatKey", room.seats[n].key},
                           {"online", !!room.seats[n].connection}});
    from->Deliver(Json{
        {"type", "hosted"}, {"v", 1}, {"code", from->code}, {"resumed", resumed}, {"seats", seats}}
                      .dump());
    room.ToSeats({{"type", "host-status"}, {"online", true}});
    return;
  }
  const auto it = rooms_.find(from->code);
  if (it == rooms_.end()) {
    from->hello = false;
    return CloseWith(from, 4404, "no such room");
  }
  Room& room = *it->second;
  int seat = 0;
  bool rejoin = false;
  std::string token;
  if (frame.contains("seatToken")) {
    token = frame.value("seatToken", "");
    const std::string key = SeatKeyOf(token);
    // Free seats cannot match, since their key is empty and a hash is 64 characters long. A "seat"
    // number in the same frame is ignored.
    for (int n = 1; n <= kSeats && !seat; ++n)
      if (room.seats[n].key == key) seat = n;
    if (!seat) {
      from->hello = false;
      return CloseWith(from, 4405, "unknown seat");
    }
    rejoin = true;
    if (auto previous = std::move(room.seats[seat].connection)) {
      previous->hello = false;
      CloseWith(previous, 4409, "connected elsewhere");
    }
  } else {
    const int wanted = frame.value("seat", 0);
    if (wanted) {
      if (wanted < 1 || wanted > kSeats) {
        from->hello = false;
        return CloseWith(from, 4400, "malformed message");
      }
      if (!room.seats[wanted].key.empty()) {
        from->hello = false;
        return CloseWith(from, 4413, "seat taken");
      }
      seat = wanted;
    }
    // Runs only if no seat was asked for, and takes the lowest free one: with 1 and 2 reserved,
    // even by offline players, the result is 3.
    for (int n = 1; n <= kSeats && !seat; ++n)
      if (room.seats[n].key.empty()) seat = n;
    if (!seat) {
      from->hello = false;
      return CloseWith(from, 4412, "room full");
    }
    // The token goes to the player, while the host receives its hash, enough to restore the seat
    // later but not to take it.
    token = NewToken();
    room.seats[seat].key = SeatKeyOf(token);
  }
  room.seats[seat].connection = from;
  from->seat = seat;
  from->Deliver(Json{
      {"type", "joined"},
      {"v", 1},
      {"seat", seat},
      {"seatToken", token},
      {"hostOnline",
       !!room.host}}.dump());
  room.ToHost({{"type", "seat-joined"},
               {"seat", seat},
               {"seatKey", room.seats[seat].key},
               {"rejoin", rejoin}});
}

void RoomRelay::DropSeat(const std::string& code, int seat) {
  const auto it = rooms_.find(code);
  if (it == rooms_.end() || seat < 1 || seat > kSeats) return;
  // The copied pointer keeps the connection alive while OnGone resets the seat's own pointer. 1006
  // is the WebSocket code for a connection lost without a close frame.
  if (auto connection = it->second->seats[seat].connection) CloseWith(connection, 1006, "");
}

void RoomRelay::LoseEverything() {
  // With the rooms gone and hello cleared, nobody is told about anyone else; each open socket just
  // sees its own connection drop.
  rooms_.clear();
  for (const auto& weak : connections_)
    if (auto connection = weak.lock()) {
      connection->hello = false;
      CloseWith(connection, 1006, "");
    }
  connections_.clear();
}

std::vector<std::string> RoomRelay::OpenRooms() const {
  std::vector<std::string> codes;
  // The map is ordered, so the codes come out sorted.
  for (const auto& [code, room] : rooms_) codes.push_back(code);
  return codes;
}

}  // namespace hg
