// Composition of the hunts, their keys and their cards.
#include "model/Hunts.h"

#include "model/RoleTable.h"
#include "model/Session.h"

namespace hg {

namespace {
// The roles' inputs of the hunts and how the session tells them, from the role table.
struct HuntInput {
  // Null for a role the hunts take no flag from, such as the Werewolf, whose cards are counted
  // instead.
  bool HuntRoles::*flag = nullptr;
  bool (Session::*inPlay)() const = nullptr;
};
constexpr auto kHuntInputs = ByRole([](const RoleFacts& r) { return HuntInput{r.hunt, r.inPlay}; });
}  // namespace

std::string WinnerKey(Team team) {
  return team == Team::Village ? "village_wins" : "werewolf_team_wins";
}

std::string WerewolfKey(int werewolfCount) {
  return werewolfCount > 1 ? "werewolves" : "werewolf";
}

HuntRoles HuntRoles::FromSession(const Session& session) {
  HuntRoles r;
  r.werewolfCount = session.WerewolfCount();
  // Rows without a flag are skipped. For the others inPlay is never null, because the role table's
  // static_assert demands a test wherever a hunt input is named.
  for (const HuntInput& input : kHuntInputs)
    if (input.flag) r.*input.flag = (session.*input.inPlay)();
  // Without a secret role the optional stays empty, and every comparison with a Role in the
  // Compose functions is then false.
  if (session.mayorsSecretRole) r.mayorsSecretRole = session.mayorsSecretRole->role;
  if (session.doppelgangerSecretRole)
    r.doppelgangerSecretRole = session.doppelgangerSecretRole->role;
  return r;
}

static std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "_") + p;
  return out;
}

WerewolfHunt WerewolfHunt::Compose(const HuntRoles& r) {
  WerewolfHunt h;
  h.isDoppelgangerWerewolf = r.IsDoppelgangerWerewolf();
  std::vector<std::string> team = {WerewolfKey(r.werewolfCount)};
  if (h.isDoppelgangerWerewolf) team.push_back("dopp");
  h.werewolfTeamKey = Join(team);
  h.cardOrCards = r.werewolfCount > 1 || h.isDoppelgangerWerewolf ? "cards" : "card";

  const std::optional<Role> m = r.mayorsSecretRole;
  const bool seerMayor = m == Role::Seer || m == Role::FortuneTeller;
  // The Apprentice counts as a seer only while the Mayor's secret role is Seer or Fortune Teller.
  const bool apprenticeSeer = r.apprentice && seerMayor;
  // With the Apprentice in, only the role the Mayor holds is left out. For a Seer Mayor with
  // Apprentice and Fortune Teller in play, the tags are app and fortune, giving "the_app_fortune".
  if (r.seer && (apprenticeSeer ? m == Role::FortuneTeller : !seerMayor))
    h.villageTeam.push_back("seer");
  if (apprenticeSeer) h.villageTeam.push_back("app");
  if (r.fortuneTeller && (apprenticeSeer ? m == Role::Seer : !seerMayor))
    h.villageTeam.push_back("fortune");
  const std::optional<Role> d = r.doppelgangerSecretRole;
  // A copied Apprentice is hunted only under the same condition as the Apprentice itself.
  if (r.doppelganger &&
      (d == Role::Seer || d == Role::FortuneTeller || (d == Role::Apprentice && apprenticeSeer)))
    h.villageTeam.push_back("dopp");
  // A Seer or Fortune Teller Mayor without an Apprentice blocks both tags above; if the
  // Doppelganger added none either, the Seer in play is still named and hunted.
  if (r.seer && h.villageTeam.empty()) h.villageTeam.push_back("seer");
  h.villageTeamKey = "the_" + Join(h.villageTeam);

  const bool lone = r.werewolfCount == 1 && !h.isDoppelgangerWerewolf;
  h.timeKey = lone ? "15sec" : "30sec";
  // Must stay in step with timeKey: the single clip is chosen by seconds, the separate clips and
  // the caption by timeKey.
  h.seconds = lone ? 15 : 30;
  return h;
}

std::string WerewolfHunt::CaptionKey() const {
  return "werewolf_" + timeKey + "_find";
}

std::vector<std::string> WerewolfHunt::Narration(bool singleClip) const {
  if (singleClip) return {seconds == 15 ? "everyone_werewolf_15sec" : "everyone_werewolves_30sec"};
  return {werewolfTeamKey + "_find", cardOrCards + "faceup", timeKey + "_tofind", villageTeamKey};
}

std::string WerewolfHunt::VoteKey(const std::string& werewolfTeamKey) {
  return "everyone_" + werewolfTeamKey + "_vote";
}

static bool Has(const std::vector<std::string>& tags, const char* tag) {
  for (const std::string& t : tags)
    if (t == tag) return true;
  return false;
}

// The tags are matched by spelling, so they must stay the same as those Compose pushes.
bool WerewolfHunt::Hunts(Role r) const {
  return (r == Role::Seer && Has(villageTeam, "seer")) ||
         (r == Role::Apprentice && Has(villageTeam, "app")) ||
         (r == Role::FortuneTeller && Has(villageTeam, "fortune")) ||
         (r == Role::Doppelganger && Has(villageTeam, "dopp"));
}

// Uses the same test as Winner, so the cards shown are those that win for the werewolf team.
std::vector<const RoleData*> WerewolfHunt::HuntedCards(
    const std::vector<const RoleData*>& cards) const {
  std::vector<const RoleData*> hunted;
  for (const RoleData* card : cards)
    if (Hunts(card->role)) hunted.push_back(card);
  return hunted;
}

VillageHunt VillageHunt::Compose(const HuntRoles& r) {
  VillageHunt h;
  h.isDoppelgangerWerewolf = r.IsDoppelgangerWerewolf();
  // Two werewolves with a Minion give "a_werewolf_minion"; one with a Doppelganger that copied a
  // werewolf gives "the_werewolf_dopp".
  std::vector<std::string> parts = {r.werewolfCount > 1 ? "a_werewolf" : "the_werewolf"};
  if (r.minion) parts.push_back("minion");
  if (h.isDoppelgangerWerewolf) parts.push_back("dopp");
  h.key = Join(parts);
  return h;
}

std::string VillageHunt::CaptionKey() const {
  return "everyone_find_" + key;
}

std::vector<std::string> VillageHunt::Narration(bool singleClip) const {
  if (singleClip) return {"everyone_find_werewolf"};
  return {"everyone_find", key};
}

std::vector<const RoleData*> VillageHunt::HuntedCards(
    const std::vector<const RoleData*>& cards) const {
  std::vector<const RoleData*> hunted;
  bool werewolfShown = false;
  for (const RoleData* card : cards) {
    const Role r = card->role;
    // A further werewolf card fails this test and the next one too, so it is dropped: Werewolf,
    // Minion, Werewolf yields the first two.
    if (r == Role::Werewolf && !werewolfShown) {
      werewolfShown = true;
      hunted.push_back(card);
    } else if (r == Role::Minion || (r == Role::Doppelganger && isDoppelgangerWerewolf)) {
      hunted.push_back(card);
    }
  }
  return hunted;
}

Team VillageHunt::Winner(Role pointed) const {
  // The Minion is among the hunted cards but missing here, so pointing at it leaves the win to the
  // werewolf team.
  const bool found =
      pointed == Role::Werewolf || (pointed == Role::Doppelganger && isDoppelgangerWerewolf);
  return found ? Team::Village : Team::WerewolfTeam;
}

}  // namespace hg
