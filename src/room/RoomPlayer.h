// A player's phone in the table room: joins a room by its code, picks its player from the
// narrator's list (or adds its name), and keeps what the narrator sends it to show: the table and
// its own view. The seat token is kept in the preferences with the room's code, so a phone that
// reloads, sleeps or loses the network rejoins its seat and is sent its state again. It holds no
// rule: what it shows is what it was sent.
#pragma once

#include <memory>
#include <string>

#include "platform/FrameDue.h"
#include "platform/RoomSocket.h"
#include "room/RoomMessages.h"
#include "room/SeatView.h"

namespace hg {

class Preferences;

class RoomPlayer {
 public:
  enum class Status {
    Idle,     // not in a room
    Joining,  // connecting, or trying again every second (the room's server or host is away)
    Joined,   // seated: table() and view() are the narrator's
    Closed,   // out of the room: closeCode() and closeReason() say why
  };

  // The preference that keeps the seat of this phone: the room code and the seat token.
  static constexpr const char* kSeatKey = "RoomSeat";

  RoomPlayer(RoomNetwork& network, Preferences& prefs);
  ~RoomPlayer();
  RoomPlayer(const RoomPlayer&) = delete;
  RoomPlayer& operator=(const RoomPlayer&) = delete;

  // Joins `code` (as typed; false when it is no room code). The seat kept for that code is
  // taken again; otherwise the phone takes a new seat.
  bool Join(const std::string& code);
  // Picks a player of the table, or adds a name; the narrator's table says whether it took.
  void Claim(int player);
  void ClaimName(const std::string& name);
  // The Mayor's word, among the candidates on screen.
  void Pick(const std::string& word);
  // Tells the narrator this player has seen their card.
  void Looked();
  // Leaves the seat for good.
  void Leave();
  // Reads what arrived; once a frame, with the frame's time in seconds.
  void Update(float seconds);
  // Seconds until Update next tries to join again (kNoFrameDue when it is not waiting to).
  float NextFrameDue() const;

  Status status() const { return status_; }
  const std::string& code() const { return code_; }
  int seat() const { return seat_; }
  bool hostOnline() const { return hostOnline_; }
  const RoomTable& table() const { return table_; }
  int player() const { return table_.PlayerOf(seat_); }
  const SeatView& view() const { return view_; }
  int closeCode() const { return closeCode_; }
  const std::string& closeReason() const { return closeReason_; }
  // Grows whenever anything above changes: a screen redraws when it does.
  int revision() const { return revision_; }

 private:
  void Connect();
  void OnFrame(const std::string& text);
  void OnClosed(int code, const std::string& reason);
  std::string KeptToken() const;
  void KeepToken(const std::string& token);
  void ForgetToken();
  void Send(const Json& data);
  void Changed() { ++revision_; }

  RoomNetwork* network_;
  Preferences* prefs_;
  std::unique_ptr<RoomSocket> socket_;
  Status status_ = Status::Idle;
  std::string code_;
  int seat_ = 0;
  bool hostOnline_ = false;
  RoomTable table_;
  SeatView view_;
  int closeCode_ = 0;
  std::string closeReason_;
  float retryIn_ = 0;
  int revision_ = 0;
};

}  // namespace hg
