// Dealing on this phone: the table's names, the deal itself (every card to one player, the Mayor
// at random or picked, the same seed the same deal), the stored switch and names, and the
// session's deal across Play again.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

#include "backends/headless/HeadlessApp.h"
#include "model/AppRecords.h"
#include "model/Deal.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "platform/Random.h"

namespace hg {
namespace {

std::string Numbered(int seat) {
  return "P" + std::to_string(seat);
}

TEST(DealTest, TableNamesFillEverySeatNotGiven) {
  struct Case {
    std::vector<std::string> remembered;
    int count;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{}, 3, {"P1", "P2", "P3"}},
      {{"Anna", "Ben"}, 4, {"Anna", "Ben", "P3", "P4"}},
      {{"Anna", "Ben", "Cleo"}, 2, {"Anna", "Ben"}},  // more remembered than seated
      {{"", "  \t", " Ben  "}, 3, {"P1", "P2", "Ben"}},
      {{"Zoë"}, 1, {"Zoë"}},
      {{"Anna"}, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TableNames(c.remembered, c.count, Numbered), c.names) << c.count;
}

const std::vector<Role> kSix = {Role::Werewolf, Role::Seer,           Role::MaleVillager,
                                Role::Mason,    Role::FemaleVillager, Role::Minion};
const std::vector<std::string> kTable = {"Anna", "Ben", "Cleo", "Dan", "Eve", "Finn"};

TEST(DealTest, WhatCannotBeDealtLeavesTheDealAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<Role> cards;
    std::optional<int> picked;
  };
  const Case cases[] = {
      {"nobody at the table", {}, kSix, {}},
      {"fewer cards than players", kTable, {Role::Seer, Role::Werewolf}, {}},
      {"a picked seat past the table", {"Anna", "Ben"}, {Role::Seer, Role::Werewolf}, 2},
      {"a picked seat before it", {"Anna", "Ben"}, {Role::Seer, Role::Werewolf}, -1},
  };
  for (const Case& c : cases) {
    Random random(3);
    Deal deal;
    deal.mayor = 7;
    EXPECT_FALSE(DealRoles(c.names, c.cards, random, c.picked, &deal)) << c.what;
    EXPECT_TRUE(deal.players.empty()) << c.what;
    EXPECT_EQ(deal.mayor, 7) << c.what;
  }
}

TEST(DealTest, EveryCardGoesToOnePlayerAndTheSameSeedDealsTheSame) {
  std::set<std::vector<int>> orders;
  std::set<int> mayors;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    Deal deal;
    ASSERT_TRUE(DealRoles(kTable, kSix, random, {}, &deal));
    ASSERT_EQ(deal.players.size(), kTable.size());
    std::vector<int> order;
    for (size_t seat = 0; seat < kTable.size(); ++seat) {
      const DealtPlayer& p = deal.players[seat];
      EXPECT_EQ(p.name, kTable[seat]);
      ASSERT_GE(p.card, 0);
      ASSERT_LT(p.card, 6);
      EXPECT_EQ(p.role, kSix[static_cast<size_t>(p.card)]);
      order.push_back(p.card);
    }
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5})) << seed;  // each card once
    ASSERT_TRUE(deal.IsDealt());
    EXPECT_EQ(deal.pickedMayor, -1);
    orders.insert(order);
    mayors.insert(deal.mayor);

    Random again(seed);
    Deal second;
    ASSERT_TRUE(DealRoles(kTable, kSix, again, {}, &second));
    EXPECT_EQ(second.mayor, deal.mayor);
    for (size_t seat = 0; seat < kTable.size(); ++seat)
      EXPECT_EQ(second.players[seat].card, deal.players[seat].card);
  }
  // 720 orders are possible: 200 seeds give nearly as many different ones, and every seat is
  // the Mayor some time.
  EXPECT_GT(orders.size(), 150u);
  EXPECT_EQ(mayors, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(DealTest, APickedMayorIsKeptAndSpareCardsStayUndealt) {
  for (int picked = 0; picked < 3; ++picked) {
    Random random(static_cast<uint64_t>(picked) + 10);
    Deal deal;
    ASSERT_TRUE(DealRoles({"Anna", "Ben", "Cleo"}, kSix, random, picked, &deal));
    EXPECT_EQ(deal.mayor, picked);
    EXPECT_EQ(deal.pickedMayor, picked);
    std::set<int> cards;
    for (const DealtPlayer& p : deal.players) cards.insert(p.card);
    EXPECT_EQ(cards.size(), 3u);  // three different cards of the six
  }
}

TEST(DealTest, TheSwitchAndTheNamesAreStoredOnlyOnceUsed) {
  Settings fresh;
  EXPECT_FALSE(fresh.dealRoles);
  const std::string before = fresh.Serialize();
  EXPECT_EQ(before.find("dealRoles"), std::string::npos);
  EXPECT_EQ(before.find("playerNames"), std::string::npos);

  Settings s;
  int dealEvents = 0, nameEvents = 0;
  s.onDealRolesChanged.Add([&] { ++dealEvents; });
  s.onPlayerNamesChanged.Add([&] { ++nameEvents; });
  s.SetDealRoles(true);
  s.SetPlayerName(2, "Cleo");
  s.SetPlayerName(0, "Anna");
  s.SetPlayerName(-1, "nobody");
  EXPECT_EQ(dealEvents, 1);
  EXPECT_EQ(nameEvents, 2);
  EXPECT_EQ(s.playerNames, (std::vector<std::string>{"Anna", "", "Cleo"}));
  const std::string text = s.Serialize();
  EXPECT_EQ(text.substr(0, before.size() - 1), before.substr(0, before.size() - 1));
  EXPECT_NE(text.find(R"("dealRoles":true,"playerNames":["Anna","","Cleo"]})"), std::string::npos)
      << text;
  Settings back;
  ASSERT_TRUE(Settings::Deserialize(text, &back));
  EXPECT_TRUE(back.dealRoles);
  EXPECT_EQ(back.playerNames, s.playerNames);

  // A record stored before the switch reads as off; one that holds a wrong type is refused.
  Settings old;
  old.dealRoles = true;
  ASSERT_TRUE(Settings::Deserialize(R"({"playerCount":6})", &old));
  EXPECT_TRUE(old.dealRoles);  // a missing member keeps what the record had
  Settings loaded;
  ASSERT_TRUE(Settings::Deserialize(before, &loaded));
  EXPECT_FALSE(loaded.dealRoles);
  EXPECT_TRUE(loaded.playerNames.empty());
  EXPECT_FALSE(Settings::Deserialize(R"({"dealRoles":"yes"})", &loaded));
  EXPECT_FALSE(Settings::Deserialize(R"({"playerNames":[1]})", &loaded));
}

// What a held-up card says of its team and of what it does, for every role a player can be dealt.
TEST(DealTest, EachCardTellsItsTeamAndWhatItDoes) {
  struct Case {
    Role role;
    const char* team;
    const char* description;
  };
  const Case cases[] = {
      {Role::Doppelganger, "dopp", "desc_doppelganger"},
      {Role::Seer, "village", "desc_seer"},
      {Role::FortuneTeller, "village", "desc_fortuneteller"},
      {Role::Apprentice, "village", "desc_apprentice"},
      {Role::Beholder, "village", "desc_beholder"},
      {Role::Mason, "village", "desc_mason"},
      {Role::Thing, "village", "desc_thing"},
      {Role::Werewolf, "werewolf", "desc_werewolf"},
      {Role::Minion, "werewolf", "desc_minion"},
      {Role::MaleVillager, "village", "desc_malevillager"},
      {Role::FemaleVillager, "village", "desc_femalevillager"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CardTeam(c.role), c.team) << RoleName(c.role);
    EXPECT_EQ(CardDescriptionKey(c.role), c.description);
  }
}

// One player at a time, at most one card on screen, and a round taken up again shows nothing.
TEST(DealTest, ThePassRoundShowsOnlyTheHeldCardOfThePlayerWhoseTurnItIs) {
  Random random(5);
  Deal deal;
  ASSERT_TRUE(DealRoles({"Anna", "Ben", "Cleo"}, kSix, random, 1, &deal));
  enum Step { Hold, Release, Next, Reopen };
  struct Case {
    Step step;
    int current;  // the seat whose turn it is after the step
    int shown;    // the seat whose card is on screen, -1 for none
    bool mayor;   // "You are also the Mayor" shown
  };
  const Case cases[] = {
      {Release, 0, -1, false}, {Hold, 0, 0, false},   {Release, 0, -1, false}, {Hold, 0, 0, false},
      {Next, 1, -1, false},    {Hold, 1, 1, true},    {Reopen, 1, -1, false},  {Next, 2, -1, false},
      {Next, -1, -1, false},   {Hold, -1, -1, false}, {Next, -1, -1, false},
  };
  auto round = std::make_unique<PassRound>(deal);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    switch (c.step) {
      case Hold:
        round->Hold();
        break;
      case Release:
        round->Release();
        break;
      case Next:
        EXPECT_EQ(round->Next(), i != std::size(cases) - 1) << i;  // the last has nobody to go to
        break;
      case Reopen:
        round = std::make_unique<PassRound>(deal);
        break;
    }
    EXPECT_EQ(round->Current(), c.current) << i;
    EXPECT_EQ(round->Done(), c.current < 0) << i;
    const DealtPlayer* shown = round->Shown();
    EXPECT_EQ(shown ? shown - deal.players.data() : -1, c.shown) << i;
    EXPECT_EQ(round->ShownIsMayor(), c.mayor) << i;
  }
  EXPECT_EQ(deal.looked, 3);

  Deal none;  // nothing dealt: nothing to pass round
  PassRound empty(none);
  empty.Hold();
  EXPECT_TRUE(empty.Done());
  EXPECT_EQ(empty.Shown(), nullptr);
  EXPECT_FALSE(empty.Next());
}

class SessionDealTest : public ::testing::Test {
 protected:
  HeadlessApp app;
  Settings settings;
  GameContent* content = nullptr;

  void SetUp() override {
    auto c = std::make_unique<GameContent>();
    content = c.get();
    c->builtinLists.push_back({"en", "Animals", {"cat,dog", "", "", ""}, true});
    records().SetContent(std::move(c));
    app.Step();
    settings.enabledBuiltinLists = {"Animals"};
  }
  AppRecords& records() { return app.context.records; }
  Session& session() { return records().session; }
  void Start(bool dealRoles) {
    settings.dealRoles = dealRoles;
    session().Initialize(settings, records());
    session().AddRole(content->AddCard(Edition::Base, Role::Mayor));
    for (Role r : {Role::Werewolf, Role::Seer, Role::MaleVillager, Role::FemaleVillager})
      session().AddRole(content->AddCard(Edition::Base, r));
  }
};

TEST_F(SessionDealTest, TheMayorsCardComesFromTheDealOnlyWithTheSwitchOn) {
  const std::vector<std::string> names = {"Anna", "Ben", "Cleo", "Dan"};
  Start(false);
  ASSERT_TRUE(session().DealCards(names, 1));
  EXPECT_EQ(session().DealtMayorCard(), nullptr);

  Start(true);
  EXPECT_FALSE(session().deal.IsDealt());  // a new game starts without the last one's deal
  EXPECT_EQ(session().DealtMayorCard(), nullptr);
  ASSERT_TRUE(session().DealCards(names, 1));
  const DealtPlayer& mayor = session().deal.players[1];
  const RoleData* card = session().DealtMayorCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card, session().playerRoles[static_cast<size_t>(mayor.card)]);
  EXPECT_EQ(card->role, mayor.role);
  EXPECT_NE(card->role, Role::Mayor);  // the Mayor card is never dealt

  // Five players for four cards: no deal, so the Mayor taps their card as without the switch.
  EXPECT_FALSE(session().DealCards({"Anna", "Ben", "Cleo", "Dan", "Eve"}));
  EXPECT_EQ(session().DealtMayorCard(), nullptr);
}

TEST_F(SessionDealTest, PlayAgainDealsAnewToTheSamePlayers) {
  const std::vector<std::string> names = {"Anna", "Ben", "Cleo", "Dan"};
  for (std::optional<int> picked : {std::optional<int>(), std::optional<int>(2)}) {
    Start(true);
    ASSERT_TRUE(session().DealCards(names, picked));
    std::set<std::vector<int>> deals;
    for (int game = 0; game < 20; ++game) {
      session().deal.looked = 4;
      session().PlayAgain();
      const Deal& deal = session().deal;
      ASSERT_TRUE(deal.IsDealt());
      EXPECT_EQ(deal.looked, 0);
      if (picked) EXPECT_EQ(deal.mayor, *picked);
      std::vector<int> cards;
      for (size_t seat = 0; seat < names.size(); ++seat) {
        EXPECT_EQ(deal.players[seat].name, names[seat]);
        cards.push_back(deal.players[seat].card);
      }
      deals.insert(cards);
    }
    EXPECT_GT(deals.size(), 1u);
  }
}

}  // namespace
}  // namespace hg
