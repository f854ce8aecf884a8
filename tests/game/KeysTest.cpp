// The composed narration keys: werewolf-team and village hunts from the roles in play, and the
// enumeration of every key the scripts can use.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameRun.h"
#include "model/Hunts.h"
#include "night/NarrationKeys.h"

namespace hg::test {
namespace {

// Each letter of `inPlay` switches on one role: S, F, A, D and M, in any order, and a letter
// outside these is ignored. `mayor` and `copy` are the secret roles and are not checked against
// the letters, so a case must keep them consistent itself. Roles(2, "SD", MaleVillager, Werewolf)
// gives two werewolves, a Seer and a Doppelganger that copied a Werewolf, with the other flags
// false.
HuntRoles Roles(int werewolves, const std::string& inPlay, std::optional<Role> mayor,
                std::optional<Role> copy = std::nullopt) {
  HuntRoles r;
  r.werewolfCount = werewolves;
  r.seer = inPlay.find('S') != std::string::npos;
  r.fortuneTeller = inPlay.find('F') != std::string::npos;
  r.apprentice = inPlay.find('A') != std::string::npos;
  r.doppelganger = inPlay.find('D') != std::string::npos;
  r.minion = inPlay.find('M') != std::string::npos;
  r.mayorsSecretRole = mayor;
  r.doppelgangerSecretRole = copy;
  return r;
}

// The rows pin down who is named. A Doppelganger that copied a Werewolf turns even one werewolf
// into "werewolf_dopp" with "cards" and 30 seconds. The Apprentice is named only when the Mayor
// secretly is the Seer or the Fortune Teller: "SFA" with a Seer as Mayor gives "the_app_fortune".
// A Doppelganger that copied the Apprentice follows the same condition, so "SAD" with a villager
// as Mayor stays "the_seer".
TEST(HuntKeys, WerewolfTeamHunt) {
  struct Case {
    HuntRoles roles;
    const char* team;
    const char* cards;
    const char* village;  // "" for no hunt
    int seconds;
  };
  const Case cases[] = {
      {Roles(1, "S", Role::MaleVillager), "werewolf", "card", "the_seer", 15},
      {Roles(2, "SFA", Role::Seer), "werewolves", "cards", "the_app_fortune", 30},
      {Roles(1, "SFA", Role::FortuneTeller), "werewolf", "card", "the_seer_app", 15},
      {Roles(1, "SF", Role::Seer), "werewolf", "card", "the_seer", 15},
      {Roles(1, "S", Role::Seer), "werewolf", "card", "the_seer", 15},
      {Roles(1, "F", Role::FortuneTeller), "werewolf", "card", "", 15},
      {Roles(1, "SF", Role::Werewolf), "werewolf", "card", "the_seer_fortune", 15},
      {Roles(2, "SD", Role::MaleVillager, Role::Werewolf), "werewolves_dopp", "cards", "the_seer",
       30},
      {Roles(1, "SD", Role::MaleVillager, Role::Werewolf), "werewolf_dopp", "cards", "the_seer",
       30},
      {Roles(1, "SD", Role::MaleVillager, Role::Seer), "werewolf", "card", "the_seer_dopp", 15},
      {Roles(1, "FD", Role::MaleVillager, Role::FortuneTeller), "werewolf", "card",
       "the_fortune_dopp", 15},
      {Roles(1, "SAD", Role::Seer, Role::Apprentice), "werewolf", "card", "the_app_dopp", 15},
      {Roles(1, "SAD", Role::MaleVillager, Role::Apprentice), "werewolf", "card", "the_seer", 15},
      {Roles(1, "SFAD", Role::Seer, Role::Seer), "werewolf", "card", "the_app_fortune_dopp", 15},
  };
  for (const Case& c : cases) {
    const WerewolfHunt h = WerewolfHunt::Compose(c.roles);
    EXPECT_EQ(h.werewolfTeamKey, c.team) << c.village;
    EXPECT_EQ(h.cardOrCards, c.cards) << c.village;
    EXPECT_EQ(h.seconds, c.seconds) << c.village;
    // An empty `village` marks a row without a hunt, as when the only Fortune Teller is the Mayor.
    // The team, card and time checks above still hold for it, since the werewolves are addressed
    // either way. The time part of the expected keys is read from the hunt itself, so these lines
    // test how the keys are joined, while `seconds` tests the length.
    if (*c.village) {
      EXPECT_EQ(h.villageTeamKey, c.village);
      EXPECT_EQ(h.CaptionKey(), "werewolf_" + h.timeKey + "_find");
      EXPECT_EQ(h.Narration(false), (std::vector<std::string>{std::string(c.team) + "_find",
                                                              std::string(c.cards) + "faceup",
                                                              h.timeKey + "_tofind", c.village}));
    } else {
      EXPECT_TRUE(h.villageTeam.empty());
    }
  }
}

// With `true`, Narration gives one whole recording instead of the joined parts. The werewolves'
// clip still depends on their number, 15 seconds for one and 30 for three, but the village's clip
// is the same singular one even with three werewolves and a Minion in play.
TEST(HuntKeys, SingleClipsOfATranslatedBaseEdition) {
  EXPECT_EQ(WerewolfHunt::Compose(Roles(1, "S", Role::Werewolf)).Narration(true),
            std::vector<std::string>{"everyone_werewolf_15sec"});
  EXPECT_EQ(WerewolfHunt::Compose(Roles(3, "S", Role::Werewolf)).Narration(true),
            std::vector<std::string>{"everyone_werewolves_30sec"});
  EXPECT_EQ(VillageHunt::Compose(Roles(3, "SM", Role::Werewolf)).Narration(true),
            std::vector<std::string>{"everyone_find_werewolf"});
}

TEST(HuntKeys, VillageHunt) {
  struct Case {
    HuntRoles roles;
    const char* key;
  };
  // The article follows the number of werewolf cards alone: "the_" for one, "a_" for more. A
  // Doppelganger that copied a Werewolf adds "_dopp" without changing the article, so one werewolf
  // with Minion and copy gives "the_werewolf_minion_dopp". A Doppelganger that copied the Seer
  // adds nothing.
  for (const Case& c : {
           Case{Roles(1, "S", Role::Seer), "the_werewolf"},
           Case{Roles(3, "SM", Role::Seer), "a_werewolf_minion"},
           Case{Roles(2, "SD", Role::Seer, Role::Werewolf), "a_werewolf_dopp"},
           Case{Roles(2, "SMD", Role::Seer, Role::Werewolf), "a_werewolf_minion_dopp"},
           Case{Roles(1, "SMD", Role::Seer, Role::Werewolf), "the_werewolf_minion_dopp"},
           Case{Roles(1, "SD", Role::Seer, Role::Seer), "the_werewolf"},
       }) {
    const VillageHunt h = VillageHunt::Compose(c.roles);
    EXPECT_EQ(h.key, c.key);
    EXPECT_EQ(h.CaptionKey(), std::string("everyone_find_") + c.key);
    EXPECT_EQ(h.Narration(false), (std::vector<std::string>{"everyone_find", c.key}));
    EXPECT_EQ(h.seconds, 60);
  }
}

TEST(HuntCards, EachHuntShowsTheCardsItNames) {
  // One table of cards, two of them werewolves; each hunt picks from it in table order.
  const Role table[] = {Role::Werewolf,   Role::Seer,        Role::Doppelganger,
                        Role::Minion,     Role::Werewolf,    Role::FortuneTeller,
                        Role::Apprentice, Role::MaleVillager};
  // The pointers are taken in a second loop, once `data` has its final size, because a push_back
  // that reallocates would leave earlier pointers dangling. `data` must also outlive `cards`.
  std::vector<RoleData> data;
  for (Role r : table) data.push_back(RoleData{.role = r});
  std::vector<const RoleData*> cards;
  for (const RoleData& d : data) cards.push_back(&d);
  auto roles = [](const std::vector<const RoleData*>& hunted) {
    std::vector<Role> out;
    for (const RoleData* c : hunted) out.push_back(c->role);
    return out;
  };
  struct Case {
    HuntRoles roles;
    std::vector<Role> werewolvesHunt, villageHunts;
  };
  // The table holds two Werewolf cards but the village hunt expects one, so a repeated role is
  // shown once. In the second case the Doppelganger copied a Werewolf and so moves from the
  // werewolves' hunt to the village's, between Werewolf and Minion as on the table. There the Seer
  // is the Mayor and drops out, while the Apprentice comes in.
  const Case cases[] = {
      {Roles(2, "SFADM", Role::MaleVillager, Role::Seer),
       {Role::Seer, Role::Doppelganger, Role::FortuneTeller},
       {Role::Werewolf, Role::Minion}},
      {Roles(2, "SFADM", Role::Seer, Role::Werewolf),
       {Role::FortuneTeller, Role::Apprentice},
       {Role::Werewolf, Role::Doppelganger, Role::Minion}},
      {Roles(2, "SFADM", Role::FortuneTeller, Role::Apprentice),
       {Role::Seer, Role::Doppelganger, Role::Apprentice},
       {Role::Werewolf, Role::Minion}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roles(WerewolfHunt::Compose(c.roles).HuntedCards(cards)), c.werewolvesHunt)
        << WerewolfHunt::Compose(c.roles).villageTeamKey;
    EXPECT_EQ(roles(VillageHunt::Compose(c.roles).HuntedCards(cards)), c.villageHunts)
        << VillageHunt::Compose(c.roles).key;
  }
}

TEST(NarrationKeyList, HoldsEveryComposedFamilyOnce) {
  const std::vector<std::string> all = AllNarrationKeys();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  // Equal keys are neighbours only in a sorted list, so this finds every duplicate thanks to the
  // order checked just before.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  const std::set<std::string> keys(all.begin(), all.end());
  for (const char* k : {"everyone_wordnote1",
                        "everyone_wordnote30",
                        "everyone_congrats32",
                        "everyone_fail1",
                        "everyone_10min",
                        "everyone_30sec",
                        "werewolves_hurry",
                        "werewolves_tap",
                        "werewolf_thumbaway",
                        "app_seer_fortune_thumbaway",
                        "werewolf_tap_2p",
                        "werewolf_dopp_find",
                        "everyone_werewolves_dopp_vote",
                        "the_seer_fortune_dopp",
                        "the_app_dopp",
                        "everyone_find_a_werewolf_minion_dopp",
                        "the_werewolf_minion_dopp",
                        "werewolf_30sec_find",
                        "everyone_werewolf_15sec",
                        "everyone_find_werewolf",
                        "game_next_difficulty"})
    EXPECT_TRUE(keys.count(k)) << k;
  // These sit just outside the valid ranges: word notes run from 1 to 30 and congratulations stop
  // at 32. The bare "the_" is what joining would give with nobody to name, and it must not become
  // a key.
  for (const char* k : {"everyone_wordnote0", "everyone_wordnote31", "everyone_congrats33", "the_",
                        "everyone_11min"})
    EXPECT_FALSE(keys.count(k)) << k;
  const std::vector<std::string> spoken = SpokenNarrationKeys();
  // std::includes needs both ranges sorted, so SpokenNarrationKeys has to return its keys in order
  // too. It also counts repeats: a key listed twice among the spoken ones would fail, as `all`
  // holds it once.
  EXPECT_TRUE(std::includes(all.begin(), all.end(), spoken.begin(), spoken.end()));
  const std::set<std::string> said(spoken.begin(), spoken.end());
  EXPECT_FALSE(said.count("dopp_mason"));                   // a message is shown, never spoken
  EXPECT_FALSE(said.count("werewolf_team_win_condition"));  // a vote panel, never spoken
  EXPECT_TRUE(said.count("werewolf_find"));  // a lone werewolf's hunt and the vote panel's caption
}

// Drift check: every key the scripts play or show in a spread of games is in the list.
TEST(NarrationKeyList, CoversWhatWholeGamesUse) {
  // The local `v` makes begin and end come from the same vector, which two separate calls would
  // not ensure.
  const std::set<std::string> all = [] {
    const auto v = AllNarrationKeys();
    return std::set<std::string>(v.begin(), v.end());
  }();
  const std::set<std::string> spoken = [] {
    const auto v = SpokenNarrationKeys();
    return std::set<std::string>(v.begin(), v.end());
  }();
  // The games are chosen to reach different key families: random sayings forced on with 100 and a
  // full set of seers, then two-player speed words with a copied Werewolf, then a German game that
  // runs out of tokens. A new family of keys needs a game here that reaches it, or the check
  // passes without seeing it.
  const char* games[] = {
      R"({"settings": {"randomWordNotes": 100, "randomCongrats": 100},
          "roles": ["Werewolf","Werewolf","Minion","Seer","FortuneTeller","Apprentice","Beholder",
                    "Thing","Mason","Mason"],
          "actions": {"DayState": {"press": "Correct"}, "vote": [{"press": "Whoops"}]}})",
      R"({"settings": {"edition": 2, "speedwordsEnabled": true, "playerCount": 2,
                       "randomFail": 100, "gameTimer": 1},
          "roles": ["Doppelganger","Werewolf","Seer"],
          "actions": {"DoppelgangerState": {"tap": "Werewolf"},
                      "WerewolfState": {"letter": 1}}})",
      R"({"settings": {"languageCode": "de"}, "roles": ["Werewolf","Seer","Apprentice"],
          "actions": {"MayorState": {"tap": "Apprentice"}, "DayState": {"press": "OutOfTokens"},
                      "vote": [{"press": "Whoops"}]}})",
  };
  for (const char* game : games) {
    GameRun run(Scenario(game));
    ASSERT_EQ(run.Play(), 0) << run.error;
    // Narration is held to the narrower spoken list, captions to the full one. A message such as
    // "dopp_mason" may therefore appear as a caption but fails here if it is ever played.
    for (const std::string& k : run.Narration()) EXPECT_TRUE(spoken.count(k)) << k;
    for (const std::string& k : run.Field("caption", "key")) EXPECT_TRUE(all.count(k)) << k;
  }
}

}  // namespace
}  // namespace hg::test
