// Before the night of a game dealt on this phone: the phone goes round the table and each player
// in turn holds a button to see their own card (art, name, team, what it does, and whether they
// are also the Mayor); letting go hides it and Next hands the phone on. When everyone has seen
// their role the night starts. The screen is a view of the session's PassRound (model/Deal.h):
// what is on it follows the round after every press, release and Next, and nothing of a card is
// kept on screen once it is hidden. With players' phones at the table the round is theirs: this
// state hands over to the night at once.
#pragma once

#include <memory>

#include "model/Deal.h"
#include "night/GameState.h"

namespace hg {

inline constexpr const char* kDealState = "DealState";

class DealState : public GameState {
 public:
  explicit DealState(const GameStateDeps& deps);

  Element* passPanel = nullptr;
  Element* passHandText = nullptr;  // "Hand the phone to Anna"
  Element* passCard = nullptr;
  std::unique_ptr<RoleButton> passRoleCard;  // the card's art and name
  Element* passTeamText = nullptr;
  Element* passDescriptionText = nullptr;
  Element* passMayorText = nullptr;
  Element* passHoldButton = nullptr;
  Element* passNextButton = nullptr;

  void OnFirstFrame() override;
  void OnDisableState() override;
  void OnHoldPressed();
  void OnHoldReleased();
  void OnNextClicked();
  const PassRound& round() const { return round_; }

 private:
  Routine Pass();
  // Puts the round's state on screen: whose turn it is, and the one card held, if any.
  void Show();
  PassRound round_;
  bool looked_ = false;  // the current player has held their card at least once
};

}  // namespace hg
