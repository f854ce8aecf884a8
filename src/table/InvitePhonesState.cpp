// The narrator's "Invite phones" screen.
#include "table/InvitePhonesState.h"

#include "frame/FiniteStateMachine.h"
#include "presentation/LayoutBinding.h"
#include "room/QrCode.h"

namespace hg {

// Shows a room's code, link and QR image with the seats that joined, and keeps player names in
// step between the settings and the room. On show, the settings' names go to the room, which is
// opened unless it is already open or reconnecting. After that, OnUpdate compares the room's
// revision with drawn_; on a difference it copies the room's names into the settings and redraws.
// Create binds only the layout, so room, settings, keys and origin have to be set separately.
InvitePhonesState* InvitePhonesState::Create(Engine& engine, Element* ui) {
  auto* s = CreateComponentObject<InvitePhonesState>(engine, "InvitePhonesState");
  Element* panel = s->invitePanel = Child(ui, "invitePanel");
  s->statusText = Child(panel, "inviteStatusText");
  s->codePanel = Child(panel, "inviteCodePanel");
  s->qrImage = Child(panel, "inviteQrImage");
  s->codeText = Child(panel, "inviteCodeText");
  s->linkText = Child(panel, "inviteLinkText");
  s->joinedTitle = Child(panel, "inviteJoinedTitle");
  s->joinedList = Child(panel, "inviteJoinedList");
  s->seatTemplate = Child(panel, "inviteSeatTemplate");
  BindClick(panel, "backButton", [s] { s->OnBackButtonClicked(); });
  return s;
}

std::string InvitePhonesState::JoinLink() const {
  // The slash is added here, so origin should come without one at its end.
  return room && !room->code().empty() ? origin + "/join/" + room->code() : "";
}

void InvitePhonesState::OnEnableState() {
  invitePanel->SetActive(true);
  if (!room) return;
  // The phones pick from the names the table has given; while seats are unnamed a phone may add
  // its player's name.
  std::vector<std::string> names;
  for (int i = 0; settings && i < settings->playerCount; ++i) {
    const std::string name = i < static_cast<int>(settings->playerNames.size())
                                 ? settings->playerNames[static_cast<size_t>(i)]
                                 : std::string();
    // A name's index is its seat, so the list stops at the first gap: "A", "", "C" sends only "A",
    // since closing the gap would move "C" to seat 1.
    if (name.empty()) break;
    names.push_back(name);
  }
  // Without settings no names are sent and phones may not add any.
  const bool roomForNames = settings && static_cast<int>(names.size()) < settings->playerCount;
  if (room->status() == RoomHost::Status::Open ||
      room->status() == RoomHost::Status::Reconnecting) {
    // Names phones added earlier stay.
    if (room->names().size() > names.size()) names = room->names();
    room->SetNames(names, roomForNames);
  } else {
    room->SetNames(names, roomForNames);
    room->Open();
  }
  drawn_ = -1;
  Redraw();
}

void InvitePhonesState::OnDisableState() {
  // Only the panel is hidden; the room stays as it is, so the game can go on to use it.
  invitePanel->SetActive(false);
}

void InvitePhonesState::OnUpdate() {
  if (room && room->revision() != drawn_) {
    // Names are taken first because TakeNames calls SetNames on the room; Redraw then records the
    // revision as it stands after that call, so one change does not cause a second pass.
    TakeNames();
    Redraw();
  }
  if (keys && keys->TakeBackStep()) OnBackButtonClicked();
}

void InvitePhonesState::OnBackButtonClicked() {
  if (fsm) fsm->ChangeState("MainState");
}

// A name a phone added is the name of that seat at the table from now on.
void InvitePhonesState::TakeNames() {
  if (!settings) return;
  const std::vector<std::string>& names = room->names();
  for (size_t i = 0; i < names.size(); ++i) {
    // Only differences are written: with "A" stored and "A", "B" in the room, just seat 1 is set.
    const bool known = i < settings->playerNames.size() && settings->playerNames[i] == names[i];
    if (!known) settings->SetPlayerName(static_cast<int>(i), names[i]);
  }
  // Once every seat has a name, phones only pick.
  room->SetNames(names, static_cast<int>(names.size()) < settings->playerCount);
}

void InvitePhonesState::Redraw() {
  drawn_ = room ? room->revision() : -1;
  // No room is shown as Failed, with an empty reason.
  const RoomHost::Status status = room ? room->status() : RoomHost::Status::Failed;
  if (statusText) {
    statusText->SetActive(status != RoomHost::Status::Open);
    if (status == RoomHost::Status::Opening) statusText->BindText("invite_opening");
    if (status == RoomHost::Status::Reconnecting) statusText->BindText("invite_reconnecting");
    if (status == RoomHost::Status::Failed || status == RoomHost::Status::Closed)
      statusText->BindText("invite_failed", {room ? room->closeReason() : ""});
  }
  // True only with a room, which is why the code below may use room unchecked. While reconnecting,
  // the code and the status text show together.
  const bool open = status == RoomHost::Status::Open || status == RoomHost::Status::Reconnecting;
  if (codePanel) codePanel->SetActive(open && !room->code().empty());
  if (open && !room->code().empty()) {
    const std::string link = JoinLink();
    if (codeText) codeText->SetText(room->code());
    if (linkText) linkText->SetText(link);
    // Redraw runs on each revision, but the QR image is encoded again only when the link differs
    // from the last one drawn.
    if (qrImage && qrFor_ != link) {
      qrFor_ = link;
      qrImage->SetSprite(QrSvgDataUrl(EncodeQr(link)));
    }
  }
  for (Element* row : seatRows_) row->Destroy();
  seatRows_.clear();
  if (!room || !joinedList || !seatTemplate) return;
  if (joinedTitle) joinedTitle->BindText("invite_joined", {std::to_string(room->OnlineSeats())});
  for (const RoomSeat& seat : room->seats()) {
    Element* row = joinedList->tree()->Instantiate(*seatTemplate, joinedList);
    if (Element* name = Child(row, "inviteSeatName")) {
      const std::string number = std::to_string(seat.seat);
      // player is an index into the room's names; a negative one, or one past the end, shows the
      // seat as still choosing, under its number.
      if (seat.player >= 0 && seat.player < static_cast<int>(room->names().size())) {
        name->BindText(seat.online ? "invite_seat_player" : "invite_seat_away",
                       {room->names()[static_cast<size_t>(seat.player)]});
      } else {
        name->BindText("invite_seat_choosing", {number});
      }
    }
    // Copied by value because the click comes later, when the room's seat list that seat refers to
    // may have changed.
    const int number = seat.seat;
    if (Element* remove = Child(row, "inviteRemoveButton"))
      remove->onClick.Add([this, number] { room->Remove(number); });
    seatRows_.push_back(row);
  }
}

}  // namespace hg
