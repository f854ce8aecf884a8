// A game dealt on this phone, as the table meets it: the switch among the game settings, the
// players screen (remembered names, the Mayor picked or left to chance) and the pass-the-phone
// round, where each player in turn holds up their own card and nobody else's is ever on screen.
#include <set>

#include "MenuFixture.h"
#include "night/DealState.h"
#include "night/Game.h"

namespace hg {
namespace {

struct DealScreensTest : MenuTest {
  // Stored settings for the next start: a six-player base game dealt on the phone.
  void StoreDealtGame(std::vector<std::string> names) {
    Settings s;
    s.languageCode = "en";
    s.playerCount = 6;
    s.enabledBuiltinLists = {"Animals", "Food", "Places", "Things"};
    s.dealRoles = true;
    s.playerNames = std::move(names);
    Settings::Save(app.memoryPrefs, s);
  }
  std::vector<Element*> Rows() {
    std::vector<Element*> rows;
    for (const auto& row : app.Find("playerRows")->children())
      if (row->ActiveInHierarchy()) rows.push_back(row.get());
    return rows;
  }
  Element* NameOf(size_t seat) { return Rows().at(seat)->Find("nameInput"); }
  bool MayorChecked(Element* choice) { return choice->Find("checkmark")->active(); }
  DealState* Pass() {
    Game* game = app.engine.FindComponent<Game>();
    State* s = game && game->fsm ? game->fsm->CurrentState() : nullptr;
    return dynamic_cast<DealState*>(s);
  }
  void Hold(bool down) {
    const int id = app.Find("passHoldButton")->id();
    UiTree* tree = &app.ui();
    app.engine.QueueInput([tree, id, down] {
      if (Element* e = tree->FindById(id)) down ? e->Press() : e->Release();
    });
    app.Step();
  }
  // The role names on screen: the keys of every shown text bound to a role's name.
  std::set<std::string> ShownRoleNames() {
    std::set<std::string> names;
    std::function<void(Element*)> visit = [&](Element* e) {
      if (!e->ActiveInHierarchy()) return;
      if (e->textKey().rfind("role_", 0) == 0) names.insert(e->textKey());
      for (const auto& c : e->children()) visit(c.get());
    };
    visit(app.ui().root());
    return names;
  }
  const RoleData* DealtCard(size_t seat) {
    return session().playerRoles.at(static_cast<size_t>(session().deal.players.at(seat).card));
  }
  void ToPlayers(std::vector<std::string> names) {
    StoreDealtGame(std::move(names));
    StartToMain();
    ASSERT_TRUE(app.Tap("playButton"));
    ASSERT_EQ(Current(), "PlayersState");
  }
  void DealToPass() {
    ASSERT_TRUE(app.Tap("dealButton"));
    ASSERT_TRUE(app.RunUntil([this] { return Pass() != nullptr; }, 5));
    app.Step();
  }
};

TEST_F(DealScreensTest, TheSwitchIsOffUntilTurnedOnAndIsStored) {
  StartToMain();
  EXPECT_FALSE(settings().dealRoles);
  Show("OtherSettingsState");
  EXPECT_EQ(app.Find("dealRolesButton")->sprite(), "images/ui/toggle_off.svg");
  ASSERT_TRUE(app.Tap("dealRolesButton"));
  EXPECT_TRUE(settings().dealRoles);
  EXPECT_EQ(app.Find("dealRolesButton")->sprite(), "images/ui/toggle_on.svg");
  Show("MainState");
  EXPECT_TRUE(Stored().dealRoles);
  Show("OtherSettingsState");
  ASSERT_TRUE(app.Tap("dealRolesButton"));
  EXPECT_FALSE(settings().dealRoles);
}

TEST_F(DealScreensTest, ThePlayersScreenShowsTheRememberedNamesAndKeepsTheEdits) {
  ToPlayers({"Anna", "Ben", "", "Dan", "", "", "Gus"});
  ASSERT_EQ(Rows().size(), 6u);
  const char* values[] = {"Anna", "Ben", "", "Dan", "", ""};
  for (size_t seat = 0; seat < 6; ++seat) {
    EXPECT_EQ(NameOf(seat)->value(), values[seat]) << seat;
    // The placeholder says whose field it is.
    EXPECT_EQ(NameOf(seat)->text(), "Player " + std::to_string(seat + 1)) << seat;
  }
  NameOf(2)->Edit("Cleo");
  NameOf(5)->Edit("  Finn ");
  app.Step();
  EXPECT_EQ(settings().playerNames,
            (std::vector<std::string>{"Anna", "Ben", "Cleo", "Dan", "", "  Finn ", "Gus"}));
  // Back to the main screen stores them; the next game's screen shows them again.
  PressBack();
  EXPECT_EQ(Current(), "MainState");
  EXPECT_EQ(Stored().playerNames[2], "Cleo");
  EXPECT_FALSE(session().deal.IsDealt());
  Restart();
  ASSERT_TRUE(app.Tap("playButton"));
  EXPECT_EQ(NameOf(2)->value(), "Cleo");
}

TEST_F(DealScreensTest, TheMayorIsTheOneTappedOrLeftToChance) {
  struct Case {
    std::vector<size_t> taps;  // seats tapped in turn; 6 stands for "Mayor at random"
    int mayor;                 // -1: at random
  };
  const Case cases[] = {
      {{}, -1}, {{2}, 2}, {{2, 4}, 4}, {{2, 2}, -1}, {{3, 6}, -1}, {{3, 6, 0}, 0},
  };
  StoreDealtGame({"Anna", "Ben", "Cleo", "Dan", "Eve", "Finn"});
  StartToMain();
  for (const Case& c : cases) {
    ASSERT_TRUE(app.Tap("playButton"));
    for (size_t seat : c.taps)
      ASSERT_TRUE(app.Tap(seat == 6 ? app.Find("randomMayorButton")
                                    : Rows().at(seat)->Find("mayorButton")));
    for (size_t seat = 0; seat < 6; ++seat)
      EXPECT_EQ(MayorChecked(Rows()[seat]->Find("mayorButton")), static_cast<int>(seat) == c.mayor)
          << seat;
    EXPECT_EQ(MayorChecked(app.Find("randomMayorButton")), c.mayor < 0);
    DealToPass();
    ASSERT_TRUE(session().deal.IsDealt());
    EXPECT_EQ(session().deal.pickedMayor, c.mayor);
    if (c.mayor >= 0) EXPECT_EQ(session().deal.mayor, c.mayor);
    Restart();
  }
}

// Six named players: the phone goes round, each holds up only their own card, Next comes only
// once they have looked, and after the last one the night starts with the Mayor's dealt card.
TEST_F(DealScreensTest, EachPlayerSeesOnlyTheirOwnCardInTurnThenTheNightUsesTheDeal) {
  const std::vector<std::string> names = {"Anna", "Ben", "Cleo", "Dan", "Eve", "Finn"};
  ToPlayers(names);
  ASSERT_TRUE(app.Tap(Rows().at(2)->Find("mayorButton")));
  DealToPass();
  ASSERT_EQ(session().deal.players.size(), 6u);
  for (size_t seat = 0; seat < 6; ++seat) {
    SCOPED_TRACE(names[seat]);
    EXPECT_EQ(session().deal.players[seat].name, names[seat]);
    EXPECT_EQ(Caption("passHandText"), "deal_hand_to(" + names[seat] + ")");
    EXPECT_FALSE(app.IsShown("passCard"));
    EXPECT_FALSE(app.IsShown("passNextButton"));
    EXPECT_EQ(ShownRoleNames(), std::set<std::string>{});

    Hold(true);
    const RoleData* card = DealtCard(seat);
    ASSERT_TRUE(app.IsShown("passCard"));
    EXPECT_EQ(ShownRoleNames(), std::set<std::string>{card->localizedDisplayName});
    EXPECT_EQ(app.Find("passRoleCard")->Find("portraitImage")->sprite(), card->portrait);
    EXPECT_EQ(Caption("passTeamText"), std::string("deal_team(") + CardTeam(card->role) + ")");
    // What the card does, in the table's language (a key without a caption shows as itself).
    const Element* description = app.Find("passDescriptionText");
    EXPECT_EQ(description->textKey(), CardDescriptionKey(card->role));
    EXPECT_NE(description->text(), description->textKey());
    EXPECT_EQ(app.IsShown("passMayorText"), seat == 2);
    EXPECT_FALSE(app.IsShown("passNextButton"));

    Hold(false);
    EXPECT_FALSE(app.IsShown("passCard"));
    EXPECT_EQ(ShownRoleNames(), std::set<std::string>{});
    EXPECT_EQ(app.Find("passRoleCard")->Find("nameText")->text(), "");
    EXPECT_EQ(app.Find("passTeamText")->text(), "");
    ASSERT_TRUE(app.Tap("passNextButton"));
  }
  EXPECT_FALSE(app.IsShown("passPanel"));
  EXPECT_EQ(Caption("middleCenterText"), "deal_everyone_seen()");
  ASSERT_TRUE(app.RunUntil([this] { return session().mayorsSecretRole != nullptr; }, 30));
  EXPECT_EQ(session().mayorsSecretRole, DealtCard(2));
}

// The game scene loaded again in the middle of the round (as after a reload of the game) takes the
// round up at the player whose turn it was, with no card on screen until they hold again.
TEST_F(DealScreensTest, ARoundTakenUpAgainShowsNoCardUntilAsked) {
  ToPlayers({"Anna", "Ben", "Cleo", "Dan", "Eve", "Finn"});
  DealToPass();
  Hold(true);
  Hold(false);
  ASSERT_TRUE(app.Tap("passNextButton"));
  Hold(true);
  ASSERT_TRUE(app.IsShown("passCard"));
  app.engine.LoadScene("Game");
  app.Step();
  ASSERT_TRUE(app.RunUntil([this] { return Pass() != nullptr; }, 5));
  app.Step();
  EXPECT_FALSE(app.IsShown("passCard"));
  EXPECT_EQ(ShownRoleNames(), std::set<std::string>{});
  EXPECT_EQ(Caption("passHandText"), "deal_hand_to(Ben)");
  EXPECT_FALSE(app.IsShown("passNextButton"));
  Hold(true);
  EXPECT_EQ(ShownRoleNames(), std::set<std::string>{DealtCard(1)->localizedDisplayName});
}

}  // namespace
}  // namespace hg
