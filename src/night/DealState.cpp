// The pass-the-phone round before a dealt night.
#include "night/DealState.h"

#include "model/Session.h"
#include "night/GamePanel.h"
#include "night/NightOrder.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Takes one phone past the dealt players. A press, release or Next changes round_ first and then
// calls Show, which redraws the whole panel from the round, so the handlers never touch the card
// elements themselves. OnFirstFrame either goes straight to the night or starts Pass, which waits
// for the round to end, plays the closing line and changes state. looked_ is kept beside the
// round: a press that reveals a card sets it, and Next requires it and clears it.
DealState::DealState(const GameStateDeps& deps) : GameState(deps), round_(deps.session.deal) {
  Element* layout = deps.layout;
  passPanel = Child(layout, "passPanel");
  passHandText = Child(passPanel, "passHandText");
  passCard = Child(passPanel, "passCard");
  passRoleCard = std::make_unique<RoleButton>(Child(passCard, "passRoleCard"));
  passTeamText = Child(passCard, "passTeamText");
  passDescriptionText = Child(passCard, "passDescriptionText");
  passMayorText = Child(passCard, "passMayorText");
  passHoldButton = Child(passPanel, "passHoldButton");
  passNextButton = Child(passPanel, "passNextButton");
  passHoldButton->onPress.Add([this] { OnHoldPressed(); });
  passHoldButton->onRelease.Add([this] { OnHoldReleased(); });
  passNextButton->onClick.Add([this] { OnNextClicked(); });
}

void DealState::OnFirstFrame() {
  // Players with their own phones at the table look at their cards there (the night waits for
  // them): the phone on the table is not passed round.
  if (PhonesJoined()) {
    fsm->ChangeState(kNightState);
    return;
  }
  StartRoutine(Pass());
}

void DealState::OnDisableState() {
  // Release must come before Show: Show then finds no held card and empties the role elements, so
  // leaving in mid-hold keeps no role in the hidden panel.
  round_.Release();
  Show();
  passPanel->SetActive(false);
}

Routine DealState::Pass() {
  gamePanel->SetActiveButtons(false, true, false, false, false, false);
  passPanel->SetActive(true);
  Show();
  // The end is polled: OnNextClicked only moves round_ on, and this wait notices when Done turns
  // true.
  co_await WaitUntil{[this] { return round_.Done(); }};
  passPanel->SetActive(false);
  gamePanel->ShowMiddleCenterText("deal_everyone_seen", 100);
  co_await Play("deal_everyone_seen");
  gamePanel->HideMiddleCenterText();
  fsm->ChangeState(kNightState);
}

void DealState::OnHoldPressed() {
  round_.Hold();
  // A press that reveals no card does not count as a look, so Next stays locked.
  if (round_.Shown()) looked_ = true;
  Show();
}

void DealState::OnHoldReleased() {
  round_.Release();
  Show();
}

void DealState::OnNextClicked() {
  if (!looked_) return;
  looked_ = false;
  round_.Next();
  Show();
}

void DealState::Show() {
  const int seat = round_.Current();
  const DealtPlayer* shown = round_.Shown();
  passHandText->SetActive(seat >= 0);
  if (seat >= 0)
    passHandText->BindText("deal_hand_to", {session->deal.players[static_cast<size_t>(seat)].name});
  passHoldButton->SetActive(seat >= 0);
  // While a card is held, shown is set and Next is off the screen; it appears on release.
  passNextButton->SetActive(seat >= 0 && looked_ && !shown);
  // A hidden card keeps nothing of the role: no art, name or text stays behind on screen.
  const RoleData* card =
      shown && shown->card >= 0 && static_cast<size_t>(shown->card) < session->playerRoles.size()
          ? session->playerRoles[static_cast<size_t>(shown->card)]
          : nullptr;
  passRoleCard->SetRoleData(card);
  if (card)
    passTeamText->BindText("deal_team", {CardTeam(card->role)});
  else
    passTeamText->SetText("");
  if (card)
    passDescriptionText->BindText(CardDescriptionKey(card->role));
  else
    passDescriptionText->SetText("");
  passMayorText->SetActive(card && round_.ShownIsMayor());
  passCard->SetActive(card != nullptr);
}

}  // namespace hg
