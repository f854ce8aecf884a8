// The narrator's side of the table room: asks the app's server for a room, keeps its seats (the
// phones that joined, the player each one holds), and sends every phone what its player may see
// now. The game tells it the moment (Show); the room works out each seat's view (SeatView.h) and
// sends a seat a view only when it changed, the seats with the same view in one message. A phone
// that rejoins gets its table and view again; a lost connection to the server is opened again
// with the host token, which re-creates the room where it is gone.
//
// The host token is the only proof of being the host: it stays in this object, never shown,
// stored or logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FrameDue.h"
#include "platform/RoomSocket.h"
#include "room/RoomMessages.h"
#include "room/SeatView.h"

namespace hg {

class RoomHost {
 public:
  enum class Status {
    Closed,        // not opened, or ended
    Opening,       // asking for a code, then hosting it
    Open,          // phones may join
    Reconnecting,  // the server connection dropped; trying again every second
    Failed,        // the server refused: closeCode() and closeReason() say why
  };

  explicit RoomHost(RoomNetwork& network);
  ~RoomHost();
  RoomHost(const RoomHost&) = delete;
  RoomHost& operator=(const RoomHost&) = delete;

  void Open();
  // Closes the room for every phone; the code is free again.
  void End();
  // Reads what arrived and does what it asks; once a frame, with the frame's time in seconds.
  void Update(float seconds);
  // Seconds until Update next has something to do that no message brings: the retry of a lost
  // connection (kNoFrameDue when none is waiting).
  float NextFrameDue() const;

  Status status() const { return status_; }
  const std::string& code() const { return code_; }
  int closeCode() const { return closeCode_; }
  const std::string& closeReason() const { return closeReason_; }
  const std::vector<RoomSeat>& seats() const { return seats_; }
  int OnlineSeats() const;
  // Whether a phone holds one of the table's players (online or away for a moment): the shared
  // screen then keeps what only some players may see off it.
  bool HasPlayers() const;
  // Grows whenever the seats, their players or the names change: a screen redraws when it does.
  int revision() const { return revision_; }

  // The names phones pick from, and whether a phone may add its own (names a phone added are
  // appended: names() has them). Seats holding a player past the new list are let go.
  void SetNames(std::vector<std::string> names, bool newNames);
  const std::vector<std::string>& names() const { return table_.names; }
  // Closes a phone's seat for good; its player is free again.
  void Remove(int seat);

  // What every phone shows from now on.
  void Show(const Deal& deal, const TableMoment& moment);
  // What an awake phone picked among the choices it is shown (the Mayor's word, the werewolves'
  // letter), once; empty when none.
  std::string TakePick();
  // Whether every phone holding a player has looked at its card since the deal was shown.
  bool AllLooked() const;

 private:
  void Connect();
  void OnFrame(const std::string& text);
  void OnClosed(int code, const std::string& reason);
  void OnSeatMessage(int seat, const Json& data);
  RoomSeat* Seat(int seat);
  void SendTable();
  void SendViews();
  void Changed() { ++revision_; }

  RoomNetwork* network_;
  std::unique_ptr<RoomSocket> socket_;
  bool issuing_ = false;  // the socket asks for a code (not yet hosting one)
  Status status_ = Status::Closed;
  std::string code_;
  std::string hostToken_;
  int closeCode_ = 0;
  std::string closeReason_;
  float retryIn_ = 0;
  std::vector<RoomSeat> seats_;
  RoomTable table_;
  Deal deal_;
  TableMoment moment_;
  std::vector<std::pair<int, Json>> sent_;  // the last view sent to each seat
  std::string pick_;
  std::vector<int> looked_;  // the players whose phones have seen their card
  int revision_ = 0;
};

}  // namespace hg
