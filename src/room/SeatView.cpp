// The rule of who sees what on their own phone.
#include "room/SeatView.h"

namespace hg {
namespace {

// The role `player` wakes as in a turn: the Doppelganger counts as the copied role once it is
// known, as the night counts it among the masons and werewolves.
Role WakesAs(const Deal& deal, const TableMoment& moment, int player) {
  const Role role = deal.players[static_cast<size_t>(player)].role;
  if (role == Role::Doppelganger && moment.doppelgangerCopied &&
      (moment.copied == Role::Mason || moment.copied == Role::Werewolf))
    return moment.copied;
  return role;
}

bool HoldsOneOf(Role role, std::initializer_list<Role> roles) {
  for (const Role r : roles)
    if (r == role) return true;
  return false;
}

// The names a turn shows its awake players: fellow masons and werewolves see each other, the
// Minion sees the werewolves, the Beholder sees who may know the word.
std::vector<std::string> FellowsOf(const Deal& deal, const TableMoment& moment, int player) {
  std::vector<std::string> names;
  for (int other = 0; other < static_cast<int>(deal.players.size()); ++other) {
    if (other == player) continue;
    const Role role = WakesAs(deal, moment, other);
    bool shown = false;
    switch (moment.turn) {
      case Role::Mason:
        shown = role == Role::Mason;
        break;
      case Role::Werewolf:
      case Role::Minion:
        shown = role == Role::Werewolf;
        break;
      case Role::Beholder:
        shown = HoldsOneOf(role, {Role::Seer, Role::FortuneTeller, Role::Apprentice});
        break;
      default:
        break;
    }
    if (shown) names.push_back(deal.players[static_cast<size_t>(other)].name);
  }
  return names;
}

}  // namespace

bool IsAwake(const Deal& deal, const TableMoment& moment, int player) {
  if (moment.phase != TableMoment::Phase::Night || !moment.awake) return false;
  if (player < 0 || player >= static_cast<int>(deal.players.size())) return false;
  if (moment.turn == Role::Mayor) return player == deal.mayor;
  return WakesAs(deal, moment, player) == moment.turn;
}

SeatView SeatViewFor(const Deal& deal, const TableMoment& moment, int player) {
  SeatView view;
  if (player < 0 || player >= static_cast<int>(deal.players.size())) return view;
  const DealtPlayer& dealt = deal.players[static_cast<size_t>(player)];
  switch (moment.phase) {
    case TableMoment::Phase::Waiting:
      view.screen = SeatScreen::Waiting;
      break;
    case TableMoment::Phase::Deal:
      view.screen = SeatScreen::Card;
      view.role = dealt.role;
      view.mayor = deal.mayor == player;
      break;
    case TableMoment::Phase::Night:
      view.screen = SeatScreen::Neutral;
      if (!IsAwake(deal, moment, player)) break;
      view.screen = SeatScreen::Awake;
      view.turn = moment.turn;
      view.sight = moment.sight;
      if (moment.sight == Sight::Word) view.word = moment.word;
      if (moment.sight == Sight::Letters) view.letters = moment.letters;
      if (moment.sight == Sight::Choice) view.choices = moment.choices;
      view.fellows = FellowsOf(deal, moment, player);
      break;
    case TableMoment::Phase::Day:
      view.screen = SeatScreen::Day;
      view.secondsLeft = moment.secondsLeft;
      break;
    case TableMoment::Phase::End:
      view.screen = SeatScreen::End;
      break;
  }
  return view;
}

}  // namespace hg
