// A player's phone in the table room.
#include "room/RoomPlayer.h"

#include "platform/Preferences.h"

namespace hg {
namespace {

constexpr float kRetrySeconds = 1.0f;

}  // namespace

RoomPlayer::RoomPlayer(RoomNetwork& network, Preferences& prefs)
    : network_(&network), prefs_(&prefs) {}

// Closes without a leave frame and keeps the token, so the phone can take its seat again later;
// Leave is the way to give it up.
RoomPlayer::~RoomPlayer() {
  if (socket_) socket_->Close();
}

bool RoomPlayer::Join(const std::string& code) {
  const std::string normalized = NormalizeRoomCode(code);
  // Returns before anything is touched, so a mistyped code leaves the present room as it is.
  if (normalized.empty()) return false;
  if (socket_) socket_->Close();
  socket_.reset();
  // Set before Connect, which puts it in the address, and before KeptToken, which compares the
  // kept seat with it.
  code_ = normalized;
  seat_ = 0;
  table_ = {};
  view_ = {};
  closeCode_ = 0;
  closeReason_.clear();
  status_ = Status::Joining;
  Connect();
  Changed();
  return true;
}

void RoomPlayer::Connect() {
  socket_ = network_->Connect("/room?code=" + code_);
}

void RoomPlayer::Claim(int player) {
  Send(ClaimPlayerMessage(player));
}

void RoomPlayer::ClaimName(const std::string& name) {
  Send(ClaimNameMessage(name));
}

void RoomPlayer::Pick(const std::string& word) {
  Send(PickMessage(word));
}

void RoomPlayer::Looked() {
  Send(LookedMessage());
}

void RoomPlayer::Send(const Json& data) {
  // Before the "joined" frame has come, and while rejoining, messages are dropped, not queued.
  if (socket_ && status_ == Status::Joined) socket_->Send(SeatSendFrame(data));
}

void RoomPlayer::Leave() {
  if (socket_) {
    socket_->Send(LeaveFrame());
    socket_->Close();
    socket_.reset();
  }
  // Without this, joining the same code again would ask for the seat just left.
  ForgetToken();
  status_ = Status::Idle;
  Changed();
}

void RoomPlayer::Update(float seconds) {
  // Joining without a socket means waiting to retry. Connect fills socket_, which stops the
  // countdown until the next close.
  if (status_ == Status::Joining && !socket_) {
    retryIn_ -= seconds;
    if (retryIn_ <= 0) Connect();
  }
  RoomSocketEvent event;
  // The socket is tested on each pass because OnClosed resets it inside the loop.
  while (socket_ && socket_->Poll(&event)) {
    switch (event.kind) {
      case RoomSocketEvent::Kind::Opened:
        socket_->Send(JoinFrame(KeptToken()));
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

float RoomPlayer::NextFrameDue() const {
  if (status_ != Status::Joining || socket_) return kNoFrameDue;
  return retryIn_ > 0 ? retryIn_ : 0;
}

void RoomPlayer::OnFrame(const std::string& text) {
  const Json frame = ParseFrame(text);
  const std::string type = StringField(frame, "type");
  if (type == "joined") {
    seat_ = IntField(frame, "seat", 0);
    hostOnline_ = BoolField(frame, "hostOnline", false);
    const std::string token = StringField(frame, "seatToken");
    // A reply without a token leaves the kept one in place.
    if (!token.empty()) KeepToken(token);
    status_ = Status::Joined;
    Changed();
  } else if (type == "host-status") {
    hostOnline_ = BoolField(frame, "online", false);
    Changed();
  } else if (type == "message" && frame.contains("data")) {
    const Json& data = frame["data"];
    RoomTable table;
    SeatView view;
    // Each reader checks the message's kind, so at most one of them accepts it; a message neither
    // accepts changes nothing, the revision included.
    if (ReadTable(data, &table)) {
      table_ = std::move(table);
      Changed();
    } else if (ReadView(data, &view)) {
      view_ = std::move(view);
      Changed();
    }
  }
}

void RoomPlayer::OnClosed(int code, const std::string& reason) {
  socket_.reset();
  // What the phone showed is no longer the narrator's word: nothing private stays on screen.
  view_ = {};
  // Decides what 4404 means: a phone with a seat in this room retries, one without ends in Closed.
  const bool rejoining = !KeptToken().empty();
  switch (code) {
    case 4404:  // the room's server went and the host has not re-created it yet
      if (!rejoining) break;
      [[fallthrough]];
    case 1001:
    case 1006:
    case 1011:
    case 1012:
    case 1013:
      // The token is kept, so the retry a second later asks for the same seat.
      status_ = Status::Joining;
      retryIn_ = kRetrySeconds;
      Changed();
      return;
    case 4405:  // the room no longer has this seat: take a new one
      ForgetToken();
      status_ = Status::Joining;
      // Makes the next Update connect at once, and with the token gone the join frame asks for a
      // new seat.
      retryIn_ = 0;
      Changed();
      return;
    case 4403:
    case 4410:
    case 4411:
    case 4414:
      // Forgets the seat before closing, whereas the default case closes but keeps it, so a later
      // Join with that code can ask for it again.
      ForgetToken();
      break;
    default:
      break;
  }
  status_ = Status::Closed;
  closeCode_ = code;
  closeReason_ = reason;
  Changed();
}

std::string RoomPlayer::KeptToken() const {
  // One seat is remembered at a time, so the token counts only if it was kept for the current
  // code.
  const Json kept = ParseFrame(prefs_->GetString(kSeatKey));
  return StringField(kept, "code") == code_ ? StringField(kept, "token") : "";
}

void RoomPlayer::KeepToken(const std::string& token) {
  prefs_->SetString(kSeatKey, Json{{"code", code_}, {"token", token}}.dump());
}

void RoomPlayer::ForgetToken() {
  if (prefs_->HasKey(kSeatKey)) prefs_->DeleteKey(kSeatKey);
}

}  // namespace hg
