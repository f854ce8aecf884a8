// Rooms, their seats and the routing of messages between them. The registry's lock guards the
// map of rooms and the per-address counts; each room's lock guards its members. A registry
// lock is always taken before a room's. Messages to other connections are posted to their own
// threads, so no lock is held while anything is written; the room's own notices (seat joined or
// left, host back or away) are posted under its lock, so each recipient gets them in the order
// the room changed.
#include "RoomService.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/address.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "Crypto.h"
#include "RoomConnection.h"

namespace hg::server {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// One open room, shared between the registry and each connection that has a place in it. A
// connection keeps its pointer after the room has left the registry, so a late message still finds
// a valid object and is stopped by the checks of `open`, the host or the seat.
struct Room {
  // One entry more than there are seats, so that a seat's number is its index: with 20 seats the
  // vector has 21 entries and seat 20 is seats[20]. It is not resized afterwards, and HostSend
  // counts on its size matching limits_.maxSeats + 1.
  Room(std::string codeIn, std::string hostKeyIn, std::string addressIn, int seats)
      : code(std::move(codeIn)),
        hostKey(std::move(hostKeyIn)),
        address(std::move(addressIn)),
        seats(static_cast<size_t>(seats) + 1) {}

  struct Seat {
    std::string key;  // empty: free
    // Expired or empty while the seat's phone is away. The seat stays taken as long as its key is
    // set, so a phone that dropped can come back to it with its token.
    std::weak_ptr<RoomConnection> connection;
  };

  // These three are const, so they may be read without the room's lock.
  const std::string code;
  const std::string hostKey;  // SHA-256 of the host token that made it
  const std::string address;  // the host's limit key, counted against rooms per address
  // Atomic because OnMessage touches the room without its lock, while Sweep reads the value under
  // the registry's lock alone.
  std::atomic<int64_t> lastActive{Clock::now().time_since_epoch().count()};

  // Guards `open`, `host` and `seats`. It is not recursive: whoever calls End must have let it go
  // first.
  std::mutex mutex;
  // Cleared by End. Connections that still point to the room check it before they relay anything.
  bool open = true;
  std::weak_ptr<RoomConnection> host;
  std::vector<Seat> seats;  // [0] unused

  void Touch() { lastActive = Clock::now().time_since_epoch().count(); }
};

namespace {

// Deeper JSON than this is refused before it is parsed (and later written out again).
constexpr int kMaxDepth = 32;

// Counts brackets outside strings without building anything: 32 nested arrays pass, and the 33rd
// opening bracket gives false. Whether the brackets match is left to the parser, so true does not
// mean the text is valid JSON.
bool ShallowEnough(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character; otherwise the quote in \" would seem to end the string, and
        // brackets after it would be counted wrongly.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

RoomConnection::Text Encode(const json& message) {
  // Compact output. The replace handler puts U+FFFD in place of invalid UTF-8, where the default
  // handler would throw out of the message callback. The text is shared, so one encoding serves
  // every recipient.
  return std::make_shared<const std::string>(
      message.dump(-1, ' ', false, json::error_handler_t::replace));
}

// A message carrying `data` as it came, with the envelope's fields before it.
RoomConnection::Text EncodeWithData(std::string head, const json& data) {
  // `head` must be an object left open right after its "data": key. With a head ending in
  // "from":3,"data": and data {"x":1}, the result ends in "from":3,"data":{"x":1}} and the last
  // brace closes the envelope.
  head += data.dump(-1, ' ', false, json::error_handler_t::replace);
  head += '}';
  return std::make_shared<const std::string>(std::move(head));
}

// A whole number in [low, high], or nothing.
bool SeatNumber(const json& value, int low, int high, int* seat) {
  if (!value.is_number_integer()) return false;
  // The range is tested in 64 bits before narrowing: 4294967297 is refused here, while cast to int
  // first it would pass as seat 1.
  const int64_t number = value.get<int64_t>();
  if (number < low || number > high) return false;
  *seat = static_cast<int>(number);
  return true;
}

// Null when the field is absent. The pointer leads into `object`, so it is good only while that
// JSON value lives. Callers pass objects, having checked that first.
const json* Member(const json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// Whom the per-address limits count: an IPv4 address, or an IPv6 address's /64 network (one
// subscriber's usual share, whose addresses are theirs to change at will).
std::string LimitKey(const std::string& address) {
  boost::system::error_code error;
  const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, error);
  // Text that does not parse is counted under itself, as an IPv4 address is.
  if (error || !parsed.is_v6()) return address;
  const boost::asio::ip::address_v6 v6 = parsed.to_v6();
  if (v6.is_v4_mapped()) {
    // An IPv4 client seen through an IPv6 socket gets the same key as one seen directly, and the
    // mapped addresses do not all fall into one /64.
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  }
  boost::asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
  // Bytes 8 to 15 are the lower 64 bits. With them zeroed, every address of one network gives the
  // same string.
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

// The code comes from the upgrade request and not from the message, so Host and Join read it in
// the same way. False when the parameter is missing or does not parse as a room code.
bool CodeOf(const RoomConnection& connection, std::string* code) {
  bool found = false;
  const std::string text = connection.request().Param("code", &found);
  return found && ParseRoomCode(text, code);
}

}  // namespace

RoomService::RoomService(const RoomLimits& limits, std::string_view key)
    : limits_(limits), key_(key) {}

// Joins the sweeper before the members it uses are destroyed; destroying a std::thread that is
// still joinable would end the process.
RoomService::~RoomService() {
  Stop();
}

void RoomService::Start() {
  std::lock_guard lock(sweepMutex_);
  // A second Start while the sweeper runs does nothing. After Stop the thread is no longer
  // joinable, so the service can be started again.
  if (sweeper_.joinable()) return;
  stopping_ = false;
  sweeper_ = std::thread([this] {
    // Often enough that an idle room closes within a tenth of the idle time (and a second).
    const auto period = std::clamp<std::chrono::milliseconds>(
        limits_.roomIdle / 10, std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
    // With the default idle time of two hours a tenth is 12 minutes, which the clamp cuts to one
    // second. The predicate is tested before the first wait too, so a Stop that comes before the
    // thread gets going is not missed.
    std::unique_lock wait(sweepMutex_);
    while (!sweepWake_.wait_for(wait, period, [this] { return stopping_; })) {
      // Sweep runs without this lock, so Stop can set its flag during a long sweep, and
      // sweepMutex_ is not held while the registry's lock is taken.
      wait.unlock();
      Sweep();
      wait.lock();
    }
  });
}

void RoomService::Stop() {
  {
    // The flag changes under the lock the sweeper waits with. Otherwise the notification could
    // fall between its test of the flag and its sleep, and Stop would wait out the rest of the
    // period.
    std::lock_guard lock(sweepMutex_);
    stopping_ = true;
  }
  sweepWake_.notify_all();
  // Joined after the lock is released, because the sweeper must take it again before it can see
  // the flag and return.
  if (sweeper_.joinable()) sweeper_.join();
}

RoomStats RoomService::Stats() {
  RoomStats stats;
  {
    std::lock_guard lock(mutex_);
    stats.rooms = static_cast<int64_t>(rooms_.size());
  }
  // The counters are read one after another and not under one lock, so under load the figures may
  // be a few messages apart.
  stats.connections = connections_;
  stats.messages = messages_;
  stats.deliveries = deliveries_;
  stats.refusals = log_.Counts();
  return stats;
}

// Lasts as long as the connection does. The callbacks capture `this`, so the service must outlive
// every Serve. The local pointer keeps the connection alive past Run, which keeps its address
// valid as the key for the erase below.
boost::asio::awaitable<void> RoomService::Serve(HttpUpgrade& upgrade) {
  auto connection = std::make_shared<RoomConnection>(upgrade, limits_);
  ++connections_;
  RoomConnection::Events events;
  events.message = [this](RoomConnection& from, std::string_view text) { OnMessage(from, text); };
  events.refused = [this](RoomConnection& from, RoomClose close) {
    log_.Refused(close.code, close.reason, from.address());
  };
  events.gone = [this](RoomConnection& from) { OnGone(from); };
  {
    std::lock_guard lock(liveMutex_);
    live_.emplace(connection.get(), connection);
  }
  co_await RoomConnection::Run(connection, std::move(events));
  {
    std::lock_guard lock(liveMutex_);
    live_.erase(connection.get());
  }
  --connections_;
}

void RoomService::GoAway(std::chrono::milliseconds wait) {
  std::vector<std::shared_ptr<RoomConnection>> open;
  {
    std::lock_guard lock(liveMutex_);
    // Set under the same lock as the snapshot. A connection added to live_ before this is closed
    // by the loop below; one added later finds the flag set at its first message.
    goingAway_ = true;
    for (const auto& [key, weak] : live_) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  for (const auto& connection : open) connection->Close(room_close::kGoingAway);
  // Drops the strong references before the wait, so that this call does not itself keep finished
  // connections alive.
  open.clear();
  const auto deadline = Clock::now() + wait;
  // connections_ falls when a Serve finishes, not when its close is asked for, so this waits for
  // the sockets to end. At the deadline it returns even if some are still open.
  while (connections_ > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Closes with the given code. Refusals that are not in the list below, such as a wrong host token
// or a code in use, close the connection without a log entry.
void RoomService::Refuse(RoomConnection& connection, RoomClose close) {
  // Limits and malformed messages are logged like HTTP refusals: the code and the address.
  if (close.code == room_close::kMalformed.code || close.code == room_close::kTooMany.code ||
      close.code == room_close::kTooManyRooms.code ||
      close.code == room_close::kTooManyJoins.code || close.code == room_close::kVersion.code) {
    log_.Refused(close.code, close.reason, connection.address());
  }
  connection.Close(close);
}

void RoomService::OnMessage(RoomConnection& connection, std::string_view text) {
  // One that came in as the server began to stop: it goes elsewhere too.
  if (goingAway_) return connection.Close(room_close::kGoingAway);
  // Must come before the parse, which would otherwise build a value of any depth the message size
  // allows.
  if (!ShallowEnough(text)) return Refuse(connection, room_close::kMalformed);
  // With exceptions turned off, a parse error comes back as a discarded value, tested on the next
  // line.
  const json message = json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    return Refuse(connection, room_close::kMalformed);
  }
  const json* typeField = Member(message, "type");
  if (!typeField || !typeField->is_string()) return Refuse(connection, room_close::kMalformed);
  const std::string& type = typeField->get_ref<const std::string&>();

  // The seat is the connection's state: below 0 it has yet to say who it is, 0 is the host, above
  // 0 a seat. Host and Join set it together with `room`, so past this block the room pointer is
  // never null.
  if (connection.seat < 0) {
    // The first message says who the connection is.
    const json* version = Member(message, "v");
    if (!version || !version->is_number_integer()) {
      return Refuse(connection, room_close::kMalformed);
    }
    if (version->get<int64_t>() != kRoomProtocolVersion) {
      return Refuse(connection, room_close::kVersion);
    }
    connection.HelloDone();
    if (type == "create") return Create(connection);
    if (type == "host") return Host(connection, message);
    if (type == "join") return Join(connection, message);
    return Refuse(connection, room_close::kMalformed);
  }

  // Any message from a placed connection counts as activity, even one that is refused below.
  connection.room->Touch();
  if (connection.seat == 0) {
    if (type == "send") return HostSend(connection, message);
    if (type == "remove") {
      int seat = 0;
      const json* field = Member(message, "seat");
      if (!field || !SeatNumber(*field, 1, limits_.maxSeats, &seat)) {
        return Refuse(connection, room_close::kMalformed);
      }
      // The removed seat's connection gets the close, not the host's. Remove does nothing if the
      // seat is already free.
      return Remove(connection, seat, room_close::kRemoved);
    }
    if (type == "end") {
      // Taken first and kept through End, which needs it. Host changes room.host under this lock,
      // so no new host can slip in between the check and the end.
      std::lock_guard lock(mutex_);
      Room& room = *connection.room;
      {
        std::lock_guard roomLock(room.mutex);
        // A host that has been replaced cannot end the room; its message is ignored. The inner
        // block then frees the room's lock, which End takes itself.
        if (room.host.lock().get() != &connection) return;
      }
      return End(room, room_close::kEnded);
    }
  } else {
    if (type == "send") return SeatSend(connection, message);
    // The same path as a removal by the host, but here the seat frees itself and this very
    // connection is closed.
    if (type == "leave") return Remove(connection, connection.seat, room_close::kLeft);
  }
  Refuse(connection, room_close::kMalformed);
}

// Hands out a code and its token but opens no room: the room comes into being when the host
// connects again and sends "host". Nothing is reserved meanwhile, so the limit is checked again
// there, and a code given out twice shows up there as a different host key.
void RoomService::Create(RoomConnection& connection) {
  std::string code;
  {
    std::lock_guard lock(mutex_);
    // Uses find and not the index operator, so asking for a code adds no entry for the address.
    const auto counts = addresses_.find(LimitKey(connection.address()));
    if (limits_.roomsPerAddress > 0 && counts != addresses_.end() &&
        counts->second.rooms >= limits_.roomsPerAddress) {
      return Refuse(connection, room_close::kTooManyRooms);
    }
    // A code open here is not handed out again (other instances may hold it: claiming it
    // there then says "room code in use").
    do code = NewRoomCode();
    while (rooms_.count(code));
  }
  json created = {{"type", "created"},
                  {"v", kRoomProtocolVersion},
                  {"code", code},
                  {"hostToken", key_.IssueHostToken(code)}};
  connection.Send(Encode(created));
  // Close sends what is queued first, so the "created" message still goes out before the close
  // frame.
  connection.Close(room_close::kCodeIssued);
}

// Opens the room, or takes it over if it is already here and the token matches. Everything that
// needs no shared state is checked before the registry's lock is taken. The "hosted" answer says
// in `resumed` which of the two happened, and lists the taken seats as this instance knows them.
void RoomService::Host(RoomConnection& connection, const json& message) {
  std::string code;
  const json* token = Member(message, "hostToken");
  const json* seats = Member(message, "seats");
  if (!CodeOf(connection, &code) || !token || !token->is_string() ||
      (seats && !seats->is_array())) {
    return Refuse(connection, room_close::kMalformed);
  }
  // The seats the host knows, for a room this instance does not have (any more).
  std::vector<std::pair<int, std::string>> known;
  if (seats) {
    // Marks seat numbers already listed; a repeated one makes the whole message malformed.
    // SeatNumber runs before `seen` is indexed, so the index is always within 1 to maxSeats.
    std::vector<bool> seen(static_cast<size_t>(limits_.maxSeats) + 1);
    for (const json& entry : *seats) {
      int seat = 0;
      const json* number = entry.is_object() ? Member(entry, "seat") : nullptr;
      const json* key = entry.is_object() ? Member(entry, "seatKey") : nullptr;
      if (!number || !SeatNumber(*number, 1, limits_.maxSeats, &seat) || seen[seat] || !key ||
          !key->is_string() || !IsSeatKey(key->get_ref<const std::string&>())) {
        return Refuse(connection, room_close::kMalformed);
      }
      seen[seat] = true;
      known.emplace_back(seat, key->get<std::string>());
    }
  }
  const std::string& tokenText = token->get_ref<const std::string&>();
  if (!key_.IsHostToken(code, tokenText)) return Refuse(connection, room_close::kNotHost);
  // The room stores this value in place of the token, and later hosts are compared with it.
  const std::string hostKey = SeatKeyOf(tokenText);

  std::lock_guard lock(mutex_);
  // The index operator inserts an empty pointer for an unknown code. Each way out of the block
  // below must fill it or erase it, since other code dereferences the registry's rooms without a
  // null check.
  std::shared_ptr<Room>& slot = rooms_[code];
  bool resumed = true;
  if (!slot) {
    const std::string limitKey = LimitKey(connection.address());
    AddressCounts& counts = addresses_[limitKey];
    if (limits_.roomsPerAddress > 0 && counts.rooms >= limits_.roomsPerAddress) {
      rooms_.erase(code);
      return Refuse(connection, room_close::kTooManyRooms);
    }
    ++counts.rooms;
    slot = std::make_shared<Room>(code, hostKey, limitKey, limits_.maxSeats);
    // These seats are taken but offline: each phone gets its own back by joining with its token.
    // The host's list is used just for a new room; in a resumed one the seats held here stand.
    for (auto& [seat, key] : known) slot->seats[static_cast<size_t>(seat)].key = key;
    resumed = false;
  } else if (!ConstantTimeEquals(slot->hostKey, hostKey)) {
    // The same code issued twice (by two instances): the second host asks for another.
    return Refuse(connection, room_close::kCodeInUse);
  }
  Room& room = *slot;
  std::lock_guard roomLock(room.mutex);
  room.Touch();
  // Non-null when the old host connection has not been noticed as gone, for example after a phone
  // changed networks.
  std::shared_ptr<RoomConnection> previous = room.host.lock();
  room.host = connection.weak_from_this();
  connection.room = slot;
  connection.seat = 0;
  json list = json::array();
  const RoomConnection::Text online = Encode({{"type", "host-status"}, {"online", true}});
  for (size_t seat = 1; seat < room.seats.size(); ++seat) {
    if (room.seats[seat].key.empty()) continue;
    auto member = room.seats[seat].connection.lock();
    list.push_back({{"seat", seat}, {"seatKey", room.seats[seat].key}, {"online", !!member}});
    // Seats are told that the host is back just when there was no live host before. If a
    // connection was merely replaced, they were never told it was away.
    if (member && !previous) member->Send(online);
  }
  connection.Send(Encode({{"type", "hosted"},
                          {"v", kRoomProtocolVersion},
                          {"code", code},
                          {"resumed", resumed},
                          {"seats", list}}));
  // The old connection's OnGone finds another host in its place and returns, so the seats get no
  // false "offline".
  if (previous) previous->Close(room_close::kReplaced);
}

// A window starts with its first failure and does not slide. With 30 allowed in 10 minutes, the
// 30th failure still gets its ordinary close code, and joins after it are refused until 10 minutes
// from the first.
bool RoomService::JoinsBlocked(const std::string& address, Clock::time_point now) {
  if (limits_.joinFailuresPerAddress <= 0) return false;
  const auto found = addresses_.find(address);
  if (found == addresses_.end()) return false;
  AddressCounts& counts = found->second;
  // The reset count also makes the next failure start a new window, since CountJoinFailure tests
  // for zero.
  if (now - counts.windowStart >= limits_.joinWindow) counts.joinFailures = 0;
  return counts.joinFailures >= limits_.joinFailuresPerAddress;
}

void RoomService::CountJoinFailure(const std::string& address) {
  AddressCounts& counts = addresses_[address];
  const auto now = Clock::now();
  if (counts.joinFailures == 0 || now - counts.windowStart >= limits_.joinWindow) {
    counts.windowStart = now;
    counts.joinFailures = 0;
  }
  ++counts.joinFailures;
}

// Three ways in: with a token, back to the seat it belongs to; with a seat number, to that seat if
// it is free; with neither, to the lowest free seat. Naming both a token and a seat is malformed.
void RoomService::Join(RoomConnection& connection, const json& message) {
  std::string code;
  const json* seatField = Member(message, "seat");
  const json* tokenField = Member(message, "seatToken");
  int wanted = 0;
  if (!CodeOf(connection, &code) || (seatField && tokenField) ||
      (seatField && !SeatNumber(*seatField, 1, limits_.maxSeats, &wanted)) ||
      (tokenField &&
       (!tokenField->is_string() || tokenField->get_ref<const std::string&>().empty() ||
        tokenField->get_ref<const std::string&>().size() > 64))) {
    return Refuse(connection, room_close::kMalformed);
  }
  const std::string limitKey = LimitKey(connection.address());
  std::lock_guard lock(mutex_);
  // Tested before the code or token is looked up, so a blocked address learns nothing about which
  // rooms exist.
  if (JoinsBlocked(limitKey, Clock::now())) {
    return Refuse(connection, room_close::kTooManyJoins);
  }
  // A seat token issued for this code shows the phone knew the code: rejoining while the host
  // re-creates the room (after a failover) is no guess, however often it is tried.
  const bool knowsCode =
      tokenField && key_.IsSeatToken(code, tokenField->get_ref<const std::string&>());
  const auto found = rooms_.find(code);
  if (found == rooms_.end()) {
    if (!knowsCode) CountJoinFailure(limitKey);
    return connection.Close(room_close::kNoRoom);
  }
  Room& room = *found->second;
  std::lock_guard roomLock(room.mutex);
  int seat = 0;
  std::string token;
  std::shared_ptr<RoomConnection> previous;
  if (tokenField) {
    token = tokenField->get<std::string>();
    // The seat's key is derived from the token, so a token finds its seat even in a room the host
    // has re-created from its own list.
    const std::string key = SeatKeyOf(token);
    for (size_t i = 1; i < room.seats.size(); ++i) {
      if (!room.seats[i].key.empty() && ConstantTimeEquals(room.seats[i].key, key)) {
        seat = static_cast<int>(i);
      }
    }
    // Also the case of a removed seat: Remove wipes its key, so the old token no longer matches.
    if (seat == 0) {
      if (!knowsCode) CountJoinFailure(limitKey);
      return connection.Close(room_close::kUnknownSeat);
    }
    previous = room.seats[static_cast<size_t>(seat)].connection.lock();
  } else {
    if (wanted > 0) {
      // Taken means the key is set, whether or not the phone is connected now.
      if (!room.seats[static_cast<size_t>(wanted)].key.empty()) {
        return connection.Close(room_close::kSeatTaken);
      }
      seat = wanted;
    } else {
      for (size_t i = 1; i < room.seats.size() && seat == 0; ++i) {
        if (room.seats[i].key.empty()) seat = static_cast<int>(i);
      }
      if (seat == 0) return connection.Close(room_close::kFull);
    }
    token = key_.IssueSeatToken(code);
    // The room keeps the derived key and the phone gets the token. The host is sent the key as
    // well, and can list it in a later "host" message.
    room.seats[static_cast<size_t>(seat)].key = SeatKeyOf(token);
  }
  Room::Seat& place = room.seats[static_cast<size_t>(seat)];
  place.connection = connection.weak_from_this();
  connection.room = found->second;
  connection.seat = seat;
  room.Touch();
  const auto host = room.host.lock();
  // Posted while the room's lock is held, so it is queued ahead of anything HostSend sends to this
  // seat, which must first find it under the same lock.
  connection.Send(Encode({{"type", "joined"},
                          {"v", kRoomProtocolVersion},
                          {"seat", seat},
                          {"seatToken", token},
                          {"hostOnline", !!host}}));
  if (host) {
    host->Send(Encode({{"type", "seat-joined"},
                       {"seat", seat},
                       {"seatKey", place.key},
                       {"rejoin", !!tokenField}}));
  }
  // As with the host, the replaced connection's OnGone sees that the seat is no longer its own and
  // reports nothing.
  if (previous) previous->Close(room_close::kReplaced);
}

void RoomService::HostSend(RoomConnection& connection, const json& message) {
  const json* to = Member(message, "to");
  const json* data = Member(message, "data");
  if (!to || !data) return Refuse(connection, room_close::kMalformed);
  // Indexed by seat number like room.seats. A seat named twice gets the message once: [2, 2, 5]
  // marks seats 2 and 5. With "all", entry 0 is marked too, but the loop below starts at 1.
  std::vector<bool> chosen(static_cast<size_t>(limits_.maxSeats) + 1, false);
  if (to->is_string() && to->get_ref<const std::string&>() == "all") {
    chosen.assign(chosen.size(), true);
  } else if (to->is_array() && !to->empty()) {
    for (const json& entry : *to) {
      int seat = 0;
      if (!SeatNumber(entry, 1, limits_.maxSeats, &seat)) {
        return Refuse(connection, room_close::kMalformed);
      }
      chosen[static_cast<size_t>(seat)] = true;
    }
  } else {
    return Refuse(connection, room_close::kMalformed);
  }
  // Encoded before the lock is taken, and once for all targets.
  const RoomConnection::Text text = EncodeWithData(R"({"type":"message","data":)", *data);
  std::vector<std::shared_ptr<RoomConnection>> targets;
  {
    Room& room = *connection.room;
    std::lock_guard lock(room.mutex);
    // A host connection that another has replaced is heard no more, even before it closes.
    if (!room.open || room.host.lock().get() != &connection) return;
    for (size_t seat = 1; seat < room.seats.size(); ++seat) {
      if (!chosen[seat]) continue;
      // A seat that is away is skipped; the message is not kept for its return.
      if (auto member = room.seats[seat].connection.lock()) targets.push_back(std::move(member));
    }
  }
  ++messages_;
  // One message to three connected seats adds 1 to messages_ and 3 to deliveries_.
  deliveries_ += static_cast<int64_t>(targets.size());
  for (const auto& target : targets) target->Send(text);
}

void RoomService::SeatSend(RoomConnection& connection, const json& message) {
  const json* data = Member(message, "data");
  if (!data) return Refuse(connection, room_close::kMalformed);
  std::shared_ptr<RoomConnection> host;
  {
    Room& room = *connection.room;
    std::lock_guard lock(room.mutex);
    // Nor is a removed or replaced seat: its seat may be someone else's already.
    const Room::Seat& place = room.seats[static_cast<size_t>(connection.seat)];
    if (!room.open || place.connection.lock().get() != &connection) return;
    host = room.host.lock();
  }
  ++messages_;
  // With the host away the message counts as relayed but is dropped, and the seat gets no answer.
  if (!host) return;
  ++deliveries_;
  // The sender's number is taken from the connection and not from the message, so a seat cannot
  // speak as another.
  host->Send(EncodeWithData(
      R"({"type":"message","from":)" + std::to_string(connection.seat) + R"(,"data":)", *data));
}

// Frees a seat for good, for the host or for the seat itself. The notice says "gone": true here;
// OnGone sends false when a phone merely drops and its seat is kept.
void RoomService::Remove(RoomConnection& connection, int seat, RoomClose close) {
  std::shared_ptr<RoomConnection> member;
  std::shared_ptr<RoomConnection> host;
  {
    Room& room = *connection.room;
    std::lock_guard lock(room.mutex);
    Room::Seat& place = room.seats[static_cast<size_t>(seat)];
    // Acts just for the current host or the seat's current connection. One that has been replaced,
    // but whose close is still on its way, changes nothing.
    const bool allowed = connection.seat == 0 ? room.host.lock().get() == &connection
                                              : place.connection.lock().get() == &connection;
    if (place.key.empty() || !allowed) return;
    member = place.connection.lock();
    // Clears the key and the connection together. The removed connection's OnGone then finds no
    // match and sends no second "seat-left".
    place = Room::Seat();
    host = room.host.lock();
    // Under the room's lock, as every notice of the room: a join of the freed seat that follows
    // cannot reach the host before this.
    if (host) host->Send(Encode({{"type", "seat-left"}, {"seat", seat}, {"gone", true}}));
  }
  if (member) member->Close(close);
}

void RoomService::Forget(Room& room) {
  const auto found = rooms_.find(room.code);
  // The pointer is compared as well as the code, so a room already forgotten is neither counted
  // down twice nor able to remove a newer room with its code.
  if (found == rooms_.end() || found->second.get() != &room) return;
  rooms_.erase(found);
  const auto counts = addresses_.find(room.address);
  if (counts != addresses_.end() && --counts->second.rooms <= 0 &&
      counts->second.joinFailures == 0) {
    // An address with failures in its window keeps its entry, or closing a room would wipe them.
    // Sweep drops it later.
    addresses_.erase(counts);
  }
}

// Called with the registry's lock held and the room's lock free. Forget may drop the registry's
// reference, so the caller must hold one of its own: the ending host does through its connection,
// and Sweep through its list.
void RoomService::End(Room& room, RoomClose close) {
  Forget(room);
  std::vector<std::shared_ptr<RoomConnection>> members;
  {
    std::lock_guard lock(room.mutex);
    room.open = false;
    if (auto host = room.host.lock()) members.push_back(std::move(host));
    for (const Room::Seat& seat : room.seats) {
      if (auto member = seat.connection.lock()) members.push_back(std::move(member));
    }
  }
  for (const auto& member : members) member->Close(close);
}

void RoomService::OnGone(RoomConnection& connection) {
  // Ended before it was given a place, so there is nobody to tell.
  if (!connection.room) return;
  Room& room = *connection.room;
  std::vector<std::shared_ptr<RoomConnection>> told;
  RoomConnection::Text text;
  {
    std::lock_guard lock(room.mutex);
    if (connection.seat == 0) {
      if (room.host.lock().get() != &connection) return;
      room.host.reset();
      for (const Room::Seat& seat : room.seats) {
        if (auto member = seat.connection.lock()) told.push_back(std::move(member));
      }
      text = Encode({{"type", "host-status"}, {"online", false}});
    } else {
      Room::Seat& place = room.seats[static_cast<size_t>(connection.seat)];
      if (place.connection.lock().get() != &connection) return;
      // The key stays, so the seat remains taken until its phone rejoins, it is removed, or the
      // room ends.
      place.connection.reset();
      if (auto host = room.host.lock()) told.push_back(std::move(host));
      text = Encode({{"type", "seat-left"}, {"seat", connection.seat}, {"gone", false}});
    }
    // Posted before the lock is let go: a rejoin that replaces this connection (its seat-joined,
    // or the host's return) is posted after this, so nobody is told "gone" after "back".
    for (const auto& member : told) member->Send(text);
  }
}

void RoomService::Sweep() {
  const int64_t now = Clock::now().time_since_epoch().count();
  // Converted to the clock's own ticks, the unit lastActive is kept in.
  const int64_t idle = std::chrono::duration_cast<Clock::duration>(limits_.roomIdle).count();
  std::lock_guard lock(mutex_);
  // Collected first, because End erases from rooms_ and would invalidate the iterator of the loop
  // over it. The list also keeps each room alive through its End.
  std::vector<std::shared_ptr<Room>> idleRooms;
  for (const auto& [code, room] : rooms_) {
    if (now - room->lastActive >= idle) idleRooms.push_back(room);
  }
  for (const auto& room : idleRooms) End(*room, room_close::kIdle);
  // Join failures of windows that ended are forgotten.
  const auto end = Clock::now();
  for (auto it = addresses_.begin(); it != addresses_.end();) {
    AddressCounts& counts = it->second;
    if (counts.joinFailures > 0 && end - counts.windowStart >= limits_.joinWindow) {
      counts.joinFailures = 0;
    }
    // Entries with neither rooms nor failures go, so the map does not grow with every address ever
    // seen. The erase returns the next iterator, which is why the loop head does not advance.
    it = counts.rooms <= 0 && counts.joinFailures == 0 ? addresses_.erase(it) : std::next(it);
  }
}

}  // namespace hg::server
