// A player's own phone at the table: the page opened by the table's link (or a typed code) joins
// the room, offers the narrator's list of players to pick from (or a name to add), and then shows
// what the narrator sends this player: the dealt card while it is held, what the player's role
// sees while it is awake, the same neutral screen as every other phone otherwise, the day's timer.
// It decides nothing: every screen is the view it was sent (room/SeatView.h).
#pragma once

#include <string>
#include <vector>

#include "frame/Object.h"
#include "platform/Ui.h"
#include "room/RoomPlayer.h"

namespace hg {

class PlayerPhone : public Component {
 public:
  // Set by the scene from the join layout.
  Element* nameText = nullptr;
  Element* statusText = nullptr;
  Element* codePanel = nullptr;
  Element* codeInput = nullptr;
  Element* pickPanel = nullptr;
  Element* pickList = nullptr;
  Element* pickButtonTemplate = nullptr;
  Element* namePanel = nullptr;
  Element* nameInput = nullptr;
  Element* waitPanel = nullptr;
  Element* cardPanel = nullptr;
  Element* holdCardButton = nullptr;
  Element* cardRoleText = nullptr;
  Element* cardMayorText = nullptr;
  Element* neutralPanel = nullptr;
  Element* awakePanel = nullptr;
  Element* awakeTitle = nullptr;
  Element* awakeWord = nullptr;
  Element* awakeFellows = nullptr;
  Element* choiceList = nullptr;
  Element* choiceButtonTemplate = nullptr;
  Element* dayPanel = nullptr;
  Element* dayTimer = nullptr;
  Element* endPanel = nullptr;

  RoomPlayer* player = nullptr;
  std::string code;  // the code of the link the page was opened with

  // Binds the layout's elements and buttons under `root`.
  void Bind(Element* root);
  void OnFirstFrame() override;
  void OnUpdate() override;

  void OnJoinButtonClicked();
  void OnAddNameButtonClicked();

 private:
  void Redraw();
  void ShowStatus();
  void ShowTable();
  void ShowView();
  void ShowChoices(const std::vector<std::string>& choices);

  int drawn_ = -1;     // the player's revision last drawn
  bool held_ = false;  // the card is held to be seen
  bool heldDrawn_ = false;
  std::vector<Element*> pickButtons_;
  std::vector<Element*> choiceButtons_;
  std::vector<std::string> choicesShown_;
  std::string tableShown_;
};

// The string-table key of a role's shown name ("role_fortuneteller").
std::string RoleNameKey(Role role);

}  // namespace hg
