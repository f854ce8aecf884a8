// Dealing the cards to the table's players.
#include "model/Deal.h"

#include <numeric>

#include "model/Unicode.h"
#include "platform/Random.h"

namespace hg {

// With 3 players, `looked` 0 to 2 is the seat itself and 3 gives -1. A negative value counts as 0,
// and a deal not yet made gives -1.
int PassRound::Current() const {
  const int looked = deal_->looked < 0 ? 0 : deal_->looked;
  return deal_->IsDealt() && looked < static_cast<int>(deal_->players.size()) ? looked : -1;
}

// Points into the deal's own players, so it must not be kept across a new deal.
const DealtPlayer* PassRound::Shown() const {
  const int seat = Current();
  return held_ && seat >= 0 ? &deal_->players[static_cast<size_t>(seat)] : nullptr;
}

// The card is hidden before anything else, so the next player never starts with it shown. Passing
// on from the last seat still returns true; only the call after that returns false.
bool PassRound::Next() {
  held_ = false;
  if (Done()) return false;
  deal_->looked = Current() + 1;
  return true;
}

const char* CardTeam(Role role) {
  switch (role) {
    case Role::Werewolf:
    case Role::Minion:
      return "werewolf";
    case Role::Doppelganger:
      return "dopp";
    default:
      return "village";
  }
}

std::string CardDescriptionKey(Role role) {
  std::string key = "desc_";
  // Lowers A to Z by arithmetic, so the key does not depend on the C locale.
  for (const char* c = RoleName(role); *c; ++c)
    key += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
  return key;
}

std::vector<std::string> TableNames(const std::vector<std::string>& remembered, int count,
                                    const std::function<std::string(int seat)>& fallback) {
  std::vector<std::string> names;
  for (int seat = 0; seat < count; ++seat) {
    std::string name;
    if (static_cast<size_t>(seat) < remembered.size())
      name = TrimWhiteSpace(remembered[static_cast<size_t>(seat)]);
    // Seats count from 0 here and from 1 for `fallback`.
    names.push_back(name.empty() ? fallback(seat + 1) : name);
  }
  return names;
}

bool DealRoles(const std::vector<std::string>& names, const std::vector<Role>& cards,
               Random& random, std::optional<int> pickedMayor, Deal* out) {
  const int players = static_cast<int>(names.size());
  if (players == 0 || cards.size() < names.size()) return false;
  if (pickedMayor && (*pickedMayor < 0 || *pickedMayor >= players)) return false;
  // A Fisher-Yates shuffle of the card places; the first ones go to the players.
  std::vector<int> order(cards.size());
  std::iota(order.begin(), order.end(), 0);
  // Place `i` may also swap with itself, which equal odds need: 3 cards draw from 3 places, then
  // 2, giving 6 equally likely orders.
  for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.Range(0, i + 1))]);
  Deal deal;
  for (int seat = 0; seat < players; ++seat) {
    const int card = order[static_cast<size_t>(seat)];
    deal.players.push_back(
        {names[static_cast<size_t>(seat)], cards[static_cast<size_t>(card)], card});
  }
  deal.pickedMayor = pickedMayor.value_or(-1);
  // Drawn after the shuffle and only when no seat was picked, so the same random sequence deals
  // the same cards either way.
  deal.mayor = pickedMayor ? *pickedMayor : random.Range(0, players);
  *out = std::move(deal);
  return true;
}

}  // namespace hg
