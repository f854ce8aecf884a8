// The roles dealt on this phone, for a table that plays without the box: who sits at the table,
// which card each player holds and who is also the Mayor. Plain data (names, role values and card
// places), so the record can be written out or sent as it is; the session keeps the running
// game's deal beside its cards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Enums.h"

namespace hg {

class Random;

struct DealtPlayer {
  std::string name;
  Role role = Role::MaleVillager;
  // The card's place among the cards dealt from (the session's player cards).
  int card = -1;
};

struct Deal {
  std::vector<DealtPlayer> players;  // in seat order
  int mayor = -1;                    // the seat that is also the Mayor
  int pickedMayor = -1;              // the seat the table picked, -1 for one at random
  // How many players have looked at their card, in seat order (the pass-the-phone round).
  int looked = 0;

  bool IsDealt() const { return !players.empty() && mayor >= 0; }
};

// The pass-the-phone round over a deal: one player at a time holds to see their own card and
// lets go to hide it, then the phone goes on to the next. Only how far the round has come is kept
// in the deal (`looked`); what is on screen is not, so a round taken up again (Back, a reload)
// starts with no card shown.
class PassRound {
 public:
  explicit PassRound(Deal& deal) : deal_(&deal) {}
  // The seat whose turn it is; -1 once everyone has seen their role.
  int Current() const;
  bool Done() const { return Current() < 0; }
  // Holding shows the current player's card, letting go hides it; no hold once the round is done.
  void Hold() { held_ = !Done(); }
  void Release() { held_ = false; }
  // The one card on screen, or null.
  const DealtPlayer* Shown() const;
  bool ShownIsMayor() const { return Shown() && deal_->mayor == Current(); }
  // Hides the card and hands the phone to the next player; false once the round is done.
  bool Next();

 private:
  Deal* deal_;
  bool held_ = false;
};

// The team a dealt card plays for, as the card tells its holder: "werewolf" (the Werewolves and
// the Minion), "dopp" (the Doppelganger, whose team is the role it copies) or "village".
const char* CardTeam(Role role);
// The one line a card tells its holder about what it does: "desc_" and the role's name in lower
// case ("desc_fortuneteller").
std::string CardDescriptionKey(Role role);

// The names of a table of `count` players: the remembered ones, trimmed; `fallback(seat)` (seat
// from 1) where none is remembered or it is blank.
std::vector<std::string> TableNames(const std::vector<std::string>& remembered, int count,
                                    const std::function<std::string(int seat)>& fallback);

// Deals one card of `cards` to each of `names`, every order equally likely, and makes one player
// the Mayor: the seat `pickedMayor` when given, else one at random. With more cards than players
// the cards left over stay undealt. Nothing is dealt (false, `out` untouched) without players,
// with fewer cards than players, or with a picked seat that is not at the table.
bool DealRoles(const std::vector<std::string>& names, const std::vector<Role>& cards,
               Random& random, std::optional<int> pickedMayor, Deal* out);

}  // namespace hg
