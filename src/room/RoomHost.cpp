// The narrator's side of the table room.
#include "room/RoomHost.h"

#include <algorithm>
#include <map>

#include "model/Unicode.h"
#include "platform/Log.h"

namespace hg {
namespace {

constexpr float kRetrySeconds = 1.0f;

// Close codes after which trying again cannot help: another host connection took over, the room
// was ended, the token is not this room's, or the server refuses this address more rooms.
bool IsFinal(int code) {
  // Any other code makes OnClosed retry, provided a room code was already issued.
  return code == 4400 || code == 4401 || code == 4409 || code == 4410 || code == 4415 ||
         code == 4426 || code == 4429 || code == 4430 || code == 1009;
}

}  // namespace

RoomHost::RoomHost(RoomNetwork& network) : network_(&network) {}

// Only drops the connection; unlike End, it sends no end frame.
RoomHost::~RoomHost() {
  if (socket_) socket_->Close();
}

// Does nothing while opening or open. From any other status, Reconnecting included, it starts over
// with a new code and token; the names stay but lose their holders.
void RoomHost::Open() {
  if (status_ == Status::Opening || status_ == Status::Open) return;
  code_.clear();
  hostToken_.clear();
  seats_.clear();
  sent_.clear();
  // holders runs parallel to names: entry i is the seat number holding player i, 0 when free.
  // Every change of names has to keep the two the same length.
  table_.holders.assign(table_.names.size(), 0);
  closeCode_ = 0;
  closeReason_.clear();
  status_ = Status::Opening;
  issuing_ = true;
  socket_ = network_->Connect("/room");
  Changed();
}

void RoomHost::End() {
  if (socket_) {
    // The end frame has to go out before the close, while there is still a connection to carry it.
    socket_->Send(EndFrame());
    socket_->Close();
    socket_.reset();
  }
  status_ = Status::Closed;
  seats_.clear();
  sent_.clear();
  table_.holders.assign(table_.names.size(), 0);
  Changed();
}

// Used for the first hosting and for every retry. Clearing issuing_ makes Update answer the opened
// socket with the host frame instead of the create frame.
void RoomHost::Connect() {
  issuing_ = false;
  socket_ = network_->Connect("/room?code=" + code_);
}

void RoomHost::Update(float seconds) {
  // The status stays Reconnecting until a hosted frame arrives, so the missing socket is what
  // tells waiting from an attempt under way.
  if (status_ == Status::Reconnecting && !socket_) {
    retryIn_ -= seconds;
    if (retryIn_ <= 0) Connect();
  }
  RoomSocketEvent event;
  // socket_ is tested again on each pass because the handlers may reset or replace it; after a
  // created frame the loop goes on with the new socket.
  while (socket_ && socket_->Poll(&event)) {
    switch (event.kind) {
      case RoomSocketEvent::Kind::Opened:
        socket_->Send(issuing_ ? CreateFrame() : HostFrame(hostToken_, seats_));
        break;
      case RoomSocketEvent::Kind::Message:
        OnFrame(event.text);
        break;
      case RoomSocketEvent::Kind::Closed:
        OnClosed(event.closeCode, event.closeReason);
        break;
    }
  }
}

// An overdue retry gives 0, not a negative time. With an attempt under way there is nothing to
// wait for, as its outcome arrives as a socket event.
float RoomHost::NextFrameDue() const {
  if (status_ != Status::Reconnecting || socket_) return kNoFrameDue;
  return retryIn_ > 0 ? retryIn_ : 0;
}

void RoomHost::OnFrame(const std::string& text) {
  const Json frame = ParseFrame(text);
  const std::string type = StringField(frame, "type");
  if (type == "created" && issuing_) {
    code_ = NormalizeRoomCode(StringField(frame, "code"));
    hostToken_ = StringField(frame, "hostToken");
    // This connection only fetched the code. Connect replaces it, so its own close event is never
    // polled and cannot reach OnClosed.
    socket_->Close();
    if (code_.empty() || hostToken_.empty()) {
      socket_.reset();
      status_ = Status::Failed;
      closeReason_ = "malformed message";
      Changed();
      return;
    }
    Connect();
  } else if (type == "hosted") {
    status_ = Status::Open;
    // The server's list is the truth of who is seated; the players they hold stay ours.
    if (frame.contains("seats") && frame["seats"].is_array() &&
        BoolField(frame, "resumed", false)) {
      std::vector<RoomSeat> seats;
      for (const Json& entry : frame["seats"]) {
        RoomSeat seat;
        seat.seat = IntField(entry, "seat", 0);
        seat.seatKey = StringField(entry, "seatKey");
        seat.online = BoolField(entry, "online", false);
        // The server's entries carry no player here, so it is taken from the seat with the same
        // number; entries without a positive number are dropped.
        if (const RoomSeat* known = Seat(seat.seat)) seat.player = known->player;
        if (seat.seat > 0) seats.push_back(seat);
      }
      seats_ = std::move(seats);
    } else {
      for (RoomSeat& seat : seats_) seat.online = false;  // re-created: each phone rejoins
    }
    // Frees players whose seat is gone from the new list, before the table is sent.
    for (int& holder : table_.holders)
      if (holder > 0 && !Seat(holder)) holder = 0;
    // With no remembered views, SendViews sends to every online seat that holds a player.
    sent_.clear();
    SendTable();
    SendViews();
    Changed();
  } else if (type == "seat-joined") {
    const int number = IntField(frame, "seat", 0);
    if (number <= 0 || number > kRoomMaxSeats) return;
    RoomSeat* seat = Seat(number);
    if (!seat) {
      seats_.push_back({number, "", false, -1});
      // Fetched after the push, since growing the vector can move the seats.
      seat = &seats_.back();
    }
    seat->seatKey = StringField(frame, "seatKey");
    seat->online = true;
    // Forgetting only this seat's view makes SendViews repeat it even if unchanged, while the
    // other seats get nothing new.
    std::erase_if(sent_, [&](const auto& s) { return s.first == number; });
    // Everything the phone shows is sent to it again: it may have just reloaded.
    socket_->Send(SendFrame({number}, TableMessage(table_)));
    SendViews();
    Changed();
  } else if (type == "seat-left") {
    const int number = IntField(frame, "seat", 0);
    std::erase_if(sent_, [&](const auto& s) { return s.first == number; });
    // A seat that is gone gives up its player. One that is merely offline keeps it, so the phone
    // can come back to the same player.
    if (BoolField(frame, "gone", false)) {
      std::erase_if(seats_, [&](const RoomSeat& s) { return s.seat == number; });
      for (int& holder : table_.holders)
        if (holder == number) holder = 0;
      SendTable();
    } else if (RoomSeat* seat = Seat(number)) {
      seat->online = false;
    }
    Changed();
  } else if (type == "message") {
    const int number = IntField(frame, "from", 0);
    // Messages from unknown seats are dropped here; OnSeatMessage relies on it and uses the seat
    // without a null check.
    if (Seat(number) && frame.contains("data")) OnSeatMessage(number, frame["data"]);
  }
}

void RoomHost::OnClosed(int code, const std::string& reason) {
  socket_.reset();
  if (status_ == Status::Closed) return;
  // Without a code there is no room to return to, so a drop at that stage is final whatever the
  // code.
  if (IsFinal(code) || code_.empty()) {
    status_ = Status::Failed;
    closeCode_ = code;
    closeReason_ = reason;
    log::Warning("Room closed: " + std::to_string(code) + " " + reason);
  } else {
    status_ = Status::Reconnecting;
    retryIn_ = kRetrySeconds;
    for (RoomSeat& seat : seats_) seat.online = false;
    sent_.clear();
  }
  Changed();
}

// The seat must exist. Messages that don't fit the current moment are ignored without an answer.
void RoomHost::OnSeatMessage(int number, const Json& data) {
  RoomSeat* seat = Seat(number);
  const std::string kind = KindOf(data);
  if (kind == "claim") {
    // A phone picks its player before the deal only, and only one no other phone holds.
    if (moment_.phase != TableMoment::Phase::Waiting) return;
    int player = IntField(data, "player", -1);
    // A name takes precedence over a player number. A known name selects that player; a new one is
    // appended with a free holder, so with three names it becomes player 3.
    if (data.contains("name")) {
      const std::string name = TrimWhiteSpace(StringField(data, "name"));
      if (name.empty() || name.size() > kRoomMaxNameBytes) return;
      const auto same = std::find(table_.names.begin(), table_.names.end(), name);
      if (same != table_.names.end()) {
        player = static_cast<int>(same - table_.names.begin());
      } else {
        if (!table_.newNames || table_.names.size() >= static_cast<size_t>(kRoomMaxSeats)) return;
        table_.names.push_back(name);
        table_.holders.push_back(0);
        player = static_cast<int>(table_.names.size()) - 1;
      }
    }
    if (player < 0 || player >= static_cast<int>(table_.names.size())) return;
    const int holder = table_.holders[static_cast<size_t>(player)];
    // A seat may claim its own player again, but not one held by another seat.
    if (holder != 0 && holder != number) return;
    // A seat holds one player at most, so its old one is freed first: seat 2 moving from player 0
    // to 2 turns {2, 0, 0} into {0, 0, 2}.
    for (int& h : table_.holders)
      if (h == number) h = 0;
    table_.holders[static_cast<size_t>(player)] = number;
    seat->player = player;
    SendTable();
    SendViews();
    Changed();
  } else if (kind == "looked") {
    // Recorded by player and only once, so repeated messages don't raise the revision.
    if (moment_.phase == TableMoment::Phase::Deal && seat->player >= 0 &&
        std::find(looked_.begin(), looked_.end(), seat->player) == looked_.end()) {
      looked_.push_back(seat->player);
      Changed();
    }
  } else if (kind == "pick") {
    // Only a phone that is shown the choices (the Mayor's candidates, the werewolves' letters),
    // and only one of them.
    const std::string word = StringField(data, "word");
    if (moment_.sight != Sight::Choice || !IsAwake(deal_, moment_, seat->player)) return;
    if (std::find(moment_.choices.begin(), moment_.choices.end(), word) == moment_.choices.end())
      return;
    // A later pick replaces an earlier one until TakePick collects it. The revision doesn't grow,
    // so the caller has to poll.
    pick_ = word;
  }
}

// The pointer holds only until seats_ is next changed; null when no seat has the number.
RoomSeat* RoomHost::Seat(int seat) {
  for (RoomSeat& s : seats_)
    if (s.seat == seat) return &s;
  return nullptr;
}

int RoomHost::OnlineSeats() const {
  return static_cast<int>(
      std::count_if(seats_.begin(), seats_.end(), [](const RoomSeat& s) { return s.online; }));
}

bool RoomHost::HasPlayers() const {
  return status_ != Status::Closed && status_ != Status::Failed &&
         std::any_of(seats_.begin(), seats_.end(), [](const RoomSeat& s) { return s.player >= 0; });
}

void RoomHost::SetNames(std::vector<std::string> names, bool newNames) {
  std::vector<int> holders(names.size(), 0);
  // Holders are carried over by position, not by name: whoever held player 1 holds whatever name
  // is now at index 1.
  for (size_t i = 0; i < names.size() && i < table_.holders.size(); ++i)
    holders[i] = table_.holders[i];
  for (RoomSeat& seat : seats_)
    if (seat.player >= static_cast<int>(names.size())) seat.player = -1;
  // An unchanged table sends nothing and leaves the revision alone, so repeated calls cost no
  // messages.
  if (names == table_.names && holders == table_.holders && newNames == table_.newNames) return;
  table_.names = std::move(names);
  table_.holders = std::move(holders);
  table_.newNames = newNames;
  SendTable();
  SendViews();
  Changed();
}

// Only asks the server. The seat stays in seats_ until a seat-left frame marked as gone, or a
// resumed list without it, arrives.
void RoomHost::Remove(int seat) {
  if (!Seat(seat) || !socket_ || status_ != Status::Open) return;
  socket_->Send(RemoveFrame(seat));
}

void RoomHost::Show(const Deal& deal, const TableMoment& moment) {
  // Compared before moment_ is overwritten: only entering the deal clears the looks, so showing it
  // again keeps them.
  if (moment.phase == TableMoment::Phase::Deal && moment_.phase != TableMoment::Phase::Deal)
    looked_.clear();
  deal_ = deal;
  moment_ = moment;
  // A pick left uncollected must not be taken for an answer to a later choice.
  if (moment.sight != Sight::Choice) pick_.clear();
  SendViews();
}

// Seats that are offline but hold a player count too. With no player held the answer is true.
bool RoomHost::AllLooked() const {
  for (const RoomSeat& seat : seats_)
    if (seat.player >= 0 && std::find(looked_.begin(), looked_.end(), seat.player) == looked_.end())
      return false;
  return true;
}

std::string RoomHost::TakePick() {
  return std::exchange(pick_, std::string());
}

// Skipped unless open; nothing is lost, as the hosted frame sends the table and views again.
void RoomHost::SendTable() {
  if (socket_ && status_ == Status::Open) socket_->Send(SendToAllFrame(TableMessage(table_)));
}

void RoomHost::SendViews() {
  if (!socket_ || status_ != Status::Open) return;
  // Seats whose view changed, grouped by the view: one message per distinct view.
  std::map<std::string, std::pair<Json, std::vector<int>>> groups;
  for (const RoomSeat& seat : seats_) {
    // Skipped seats get no entry in sent_, so nothing is marked as delivered that was not sent.
    if (!seat.online || seat.player < 0) continue;
    const Json view = ViewMessage(SeatViewFor(deal_, moment_, seat.player));
    auto sent = std::find_if(sent_.begin(), sent_.end(),
                             [&](const auto& s) { return s.first == seat.seat; });
    if (sent != sent_.end() && sent->second == view) continue;
    if (sent == sent_.end()) {
      sent_.emplace_back(seat.seat, view);
    } else {
      sent->second = view;
    }
    // The serialized view is the key. If seats 1 and 3 see the same and seat 2 something else, two
    // messages go out, one addressed to {1, 3}.
    auto& group = groups[view.dump()];
    group.first = view;
    group.second.push_back(seat.seat);
  }
  for (const auto& [text, group] : groups) socket_->Send(SendFrame(group.second, group.first));
}

}  // namespace hg
