// "Invite phones": the narrator's screen that opens the table room and lets every player join
// from their own phone. It shows the room's code (six characters without look-alikes), its link
// and the link's QR code, and the phones that joined with the player each holds, each with a
// button to remove it. The names phones add become the table's names, so the deal uses them.
#pragma once

#include <string>
#include <vector>

#include "frame/State.h"
#include "model/Settings.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Ui.h"
#include "room/RoomHost.h"

namespace hg {

class InvitePhonesState : public State {
 public:
  Element* invitePanel = nullptr;
  Element* statusText = nullptr;
  Element* codePanel = nullptr;
  Element* qrImage = nullptr;
  Element* codeText = nullptr;
  Element* linkText = nullptr;
  Element* joinedTitle = nullptr;
  Element* joinedList = nullptr;
  Element* seatTemplate = nullptr;

  // Set by the factory.
  RoomHost* room = nullptr;
  Settings* settings = nullptr;
  Localization* localization = nullptr;  // the names of seats nobody named yet
  Keys* keys = nullptr;
  std::string origin;  // where phones open the app

  static InvitePhonesState* Create(Engine& engine, Element* ui);

  void OnEnableState() override;
  void OnDisableState() override;
  void OnUpdate() override;
  void OnBackButtonClicked();

  // The link phones open: the origin and /join/CODE.
  std::string JoinLink() const;

 private:
  void Redraw();
  void TakeNames();

  int drawn_ = -1;
  std::string qrFor_;
  std::vector<Element*> seatRows_;
};

}  // namespace hg
