// Who wins once the phone knows who was pointed at: the werewolf team's hunt (the word was found)
// and the village's vote (it was not), for every card a player can hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/Hunts.h"

namespace hg {
namespace {

// Builds hunts from described role sets and checks the winner for each card that might be pointed
// at. A HuntRoles value goes through Compose() to a hunt, whose Winner() is asked about one card
// at a time. Both tests share the case type and the card list but mirror the outcome: a hit gives
// the game to the werewolf team in the first and to the village in the second.
constexpr Team V = Team::Village;
constexpr Team W = Team::WerewolfTeam;

// Cards that are not in the described game are tried as well, so pointing at one must count as a
// miss. A new role has to be added here to be covered.
constexpr Role kEveryRole[] = {Role::Werewolf,      Role::Minion,        Role::Seer,
                               Role::FortuneTeller, Role::Apprentice,    Role::Beholder,
                               Role::Doppelganger,  Role::Thing,         Role::Mason,
                               Role::MaleVillager,  Role::FemaleVillager};

// The hunters are the werewolf team in the first test and the village in the second, so the same
// list means opposite winners.
struct WinnerCase {
  const char* story;
  HuntRoles roles;
  std::vector<Role> foundOn;  // the cards whose pointing wins the hunters; any other loses
};

TEST(WinnerTest, TheWerewolfTeamWinsOnlyByPointingAtOneItHunts) {
  HuntRoles seerOnly;
  seerOnly.seer = true;
  HuntRoles mayorSeer = seerOnly;  // the Seer is the Mayor and no apprentice: still hunted
  mayorSeer.mayorsSecretRole = Role::Seer;
  HuntRoles allSeers;
  allSeers.werewolfCount = 2;
  allSeers.seer = allSeers.fortuneTeller = allSeers.apprentice = true;
  allSeers.mayorsSecretRole = Role::Seer;  // the Apprentice takes the Seer's place
  // With the Apprentice in play, the Mayor's own card drops out of the hunt: a Fortune Teller as
  // Mayor leaves the Seer and the Apprentice.
  HuntRoles mayorFortune = allSeers;
  mayorFortune.mayorsSecretRole = Role::FortuneTeller;
  HuntRoles noApprentice = allSeers;
  noApprentice.apprentice = false;
  noApprentice.mayorsSecretRole = Role::MaleVillager;
  HuntRoles doppSeer = seerOnly;
  doppSeer.doppelganger = true;
  doppSeer.doppelgangerSecretRole = Role::Seer;
  // Having a Doppelganger is not enough to make it a target; the copied role decides. Here it
  // copied a Werewolf, so pointing at it loses.
  HuntRoles doppWerewolf = seerOnly;
  doppWerewolf.doppelganger = true;
  doppWerewolf.doppelgangerSecretRole = Role::Werewolf;

  const WinnerCase cases[] = {
      {"a lone seer", seerOnly, {Role::Seer}},
      {"the Mayor is the Seer", mayorSeer, {Role::Seer}},
      {"the Mayor is the Seer, with an Apprentice",
       allSeers,
       {Role::FortuneTeller, Role::Apprentice}},
      {"the Mayor is the Fortune Teller, with an Apprentice",
       mayorFortune,
       {Role::Seer, Role::Apprentice}},
      {"Seer and Fortune Teller, the Mayor a villager",
       noApprentice,
       {Role::Seer, Role::FortuneTeller}},
      {"a Doppelganger that copied the Seer", doppSeer, {Role::Seer, Role::Doppelganger}},
      {"a Doppelganger that copied a Werewolf", doppWerewolf, {Role::Seer}},
  };
  for (const WinnerCase& c : cases) {
    const WerewolfHunt hunt = WerewolfHunt::Compose(c.roles);
    for (Role pointed : kEveryRole) {
      // The expected winner comes from the list alone. For the lone Seer one card gives W and the
      // other ten give V.
      const bool found = std::find(c.foundOn.begin(), c.foundOn.end(), pointed) != c.foundOn.end();
      EXPECT_EQ(hunt.Winner(pointed), found ? W : V)
          << c.story << ", pointed at " << RoleName(pointed);
    }
  }
}

TEST(WinnerTest, TheVillageWinsOnlyWhenTheMostVotesGoToAWerewolf) {
  HuntRoles plain;
  HuntRoles withMinion;
  // The Minion shares the werewolves' victory but is no target for the village, so votes on it
  // still give W.
  withMinion.minion = true;
  HuntRoles doppWerewolf;
  // The copied role works the other way round here: a Doppelganger that copied a Werewolf is a hit
  // for the village, one that copied the Seer is a miss.
  doppWerewolf.werewolfCount = 2;
  doppWerewolf.doppelganger = true;
  doppWerewolf.doppelgangerSecretRole = Role::Werewolf;
  HuntRoles doppSeer;
  doppSeer.doppelganger = true;
  doppSeer.doppelgangerSecretRole = Role::Seer;

  const WinnerCase cases[] = {
      {"one werewolf", plain, {Role::Werewolf}},
      {"a Minion, who wins with the werewolves", withMinion, {Role::Werewolf}},
      {"a Doppelganger that copied a Werewolf", doppWerewolf, {Role::Werewolf, Role::Doppelganger}},
      {"a Doppelganger that copied the Seer", doppSeer, {Role::Werewolf}},
  };
  for (const WinnerCase& c : cases) {
    const VillageHunt hunt = VillageHunt::Compose(c.roles);
    for (Role pointed : kEveryRole) {
      const bool found = std::find(c.foundOn.begin(), c.foundOn.end(), pointed) != c.foundOn.end();
      EXPECT_EQ(hunt.Winner(pointed), found ? V : W)
          << c.story << ", pointed at " << RoleName(pointed);
    }
  }
}

}  // namespace
}  // namespace hg
