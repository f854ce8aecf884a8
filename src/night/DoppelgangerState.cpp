// The Doppelganger's turn.
#include "night/DoppelgangerState.h"

#include "model/RoleTable.h"
#include "model/Session.h"
#include "night/GamePanel.h"
#include "platform/Log.h"

namespace hg {

// Plays the Doppelganger's turn in two halves that meet in session->doppelgangerSecretRole.
// OnRoleButtonClicked writes the tapped role there while TapRole runs; afterwards ActAsCopiedRole
// reads it, looks the role up in kCopies and runs the step its row names. When TurnInPlay is false
// no routine starts and currentRole stays as it was.
void DoppelgangerState::OnFirstFrame() {
  if (!TurnInPlay()) return;
  currentRole = session->doppelgangerRole;
  StartRoutine(Doppelganger());
}

Routine DoppelgangerState::Doppelganger() {
  gamePanel->ShowSmallPortrait(session->doppelgangerRole);
  gamePanel->ShowSmallPortraitText("dopp_wake", 75);
  co_await Play("dopp_wake");
  co_await TapRole("dopp_hurry", roleDelayTime);
  gamePanel->HideSmallPortrait();
  gamePanel->HideSmallPortraitText();
  co_await ActAsCopiedRole();
  co_await Close("dopp_close");
  EndTurn();
}

// What the Doppelganger does as each role, from the role table.
static constexpr auto kCopies = ByRole([](const RoleFacts& r) { return r.copy; });

// What the copied role's row says it does for the Doppelganger.
Routine DoppelgangerState::ActAsCopiedRole() {
  // No tapped card gives index -1, which takes the same way out as a role number beyond the table:
  // a default DoppelgangerCopy instead of a read outside kCopies.
  const RoleData* copied = session->doppelgangerSecretRole;
  const int i = copied ? static_cast<int>(copied->role) : -1;
  const DoppelgangerCopy copy =
      i >= 0 && i < kRoleCount ? kCopies[static_cast<size_t>(i)] : DoppelgangerCopy{};
  // joins points to a list member of the session, so the table row picks the list. What is added
  // is the Doppelganger's own role, not the copied one.
  if (copy.joins) (session->*copy.joins).push_back(session->doppelgangerRole);
  switch (copy.step) {
    case DoppelgangerCopy::Step::Word:
      co_await Word();
      break;
    case DoppelgangerCopy::Step::Letters:
      co_await FortuneTellerPartialWord();
      break;
    case DoppelgangerCopy::Step::Apprentice:
      co_await ApprenticeStep();
      break;
    case DoppelgangerCopy::Step::Message:
      co_await Message(copy.key);
      break;
    case DoppelgangerCopy::Step::None:
      log::Error("Doppelganger logic error");
      break;
  }
}

// As the Apprentice's step, with the Doppelganger's keys and without the Mayor-is-Apprentice case.
Routine DoppelgangerState::ApprenticeStep() {
  const bool seer = session->IsSeerEnabled();
  const bool fortune = session->IsFortuneTellerEnabled();
  const RoleData* mayor = session->mayorsSecretRole;
  // The Mayor is tested before the enabled roles. With both Seer and Fortune Teller enabled, a
  // Seer as Mayor leads to the word, while a Mayor who is neither leads to dopp_app_not_full.
  if ((!seer && !fortune) || (mayor && mayor->role == Role::Seer))
    co_await Word();
  else if (mayor && mayor->role == Role::FortuneTeller)
    co_await FortuneTellerPartialWord();
  else if (seer && fortune)
    co_await Message("dopp_app_not_full");
  else if (seer)
    co_await Message("dopp_app_not_seer");
  else
    co_await Message("dopp_app_not_fortune");
}

void DoppelgangerState::OnRoleButtonClicked(RoleButton* roleButton) {
  tappedRole = roleButton->GetRoleData();
  session->doppelgangerSecretRole = roleButton->GetRoleData();
}

}  // namespace hg
