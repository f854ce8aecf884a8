// The table room between a narrator's phone and five players' phones over the in-process relay:
// phones join and pick their players, each phone receives only what its player may see at each
// moment of the game, only the Mayor's phone picks the word, and phones that reload, drop or
// lose their room's server come back to their seats and are sent their state again.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "RoomTable.h"
#include "backends/headless/RoomRelay.h"
#include "room/SeatView.h"

namespace hg::testing {
namespace {

// Drives a real host and its players' phones over the in-process relay, checking both what a phone
// shows and the raw text that reached it. The fixture seats phone i at player i before a test
// starts. A test then has the host show a deal and a moment, or has phones send something, and
// runs rounds with Settle or PumpUntil, because the two sides read their messages in those rounds.
// The tests at the end leave the relay out and check the seat rule and the message readers
// directly.
const std::vector<std::string> kNames = {"Ana", "Ben", "Cleo", "Dan", "Eve"};
// Searched for in the raw frames, so it must not occur in a name, a role or anything else that
// phones are sent.
const std::string kWord = "LANTERN";

// Ana the Seer, Ben the Fortune Teller, Cleo and Dan werewolves, Eve the Minion and the Mayor.
Deal TableDeal() {
  Deal deal;
  const Role roles[] = {Role::Seer, Role::FortuneTeller, Role::Werewolf, Role::Werewolf,
                        Role::Minion};
  for (int i = 0; i < 5; ++i) deal.players.push_back({kNames[i], roles[i], i});
  // An index into the players, kept apart from the roles: Eve is the Minion and the Mayor at once,
  // so she wakes in the turns of both.
  deal.mayor = 4;
  deal.looked = 5;
  return deal;
}

TableMoment Night(Role turn, Sight sight) {
  TableMoment moment;
  moment.phase = TableMoment::Phase::Night;
  moment.awake = true;
  moment.turn = turn;
  moment.sight = sight;
  // Only the field belonging to the sight is filled; the others keep their defaults.
  if (sight == Sight::Word) moment.word = kWord;
  // One entry for each of the seven letters of LANTERN, with the first and last given and the
  // hidden ones empty.
  if (sight == Sight::Letters) moment.letters = {"L", "", "", "", "", "", "N"};
  // The real word is among the candidates, so the Mayor's phone already receives it while
  // choosing.
  if (sight == Sight::Choice) moment.choices = {kWord, "CASTLE", "MOUSTACHE"};
  return moment;
}

TableMoment Dealt() {
  TableMoment moment;
  moment.phase = TableMoment::Phase::Deal;
  return moment;
}

class RoomTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can count on every phone
  // having its seat and player.
  void SetUp() override { ASSERT_TRUE(table.Seat(kNames)); }
  Phone& phone(int i) { return *table.phones[static_cast<size_t>(i)]; }
  // Looked up afresh on each call because Reload replaces the RoomPlayer; a reference kept across
  // a reload would dangle.
  RoomPlayer& player(int i) { return *phone(i).player; }

  // Declared before the table, which keeps references to it: members are built in this order and
  // destroyed in reverse.
  RoomRelay relay;
  RoomTableFixture table{relay};
};

TEST_F(RoomTest, PhonesJoinByCodeAndPickTheirPlayers) {
  const std::string code = table.host.code();
  // The host's code is already in normal form, so normalizing it changes nothing.
  EXPECT_EQ(NormalizeRoomCode(code), code);
  EXPECT_EQ(relay.OpenRooms(), std::vector<std::string>{code});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(player(i).status(), RoomPlayer::Status::Joined);
    EXPECT_EQ(player(i).table().names, kNames);
  }
  EXPECT_EQ(table.host.seats().size(), 5u);
  for (const RoomSeat& seat : table.host.seats()) EXPECT_GE(seat.player, 0);

  // A player another phone holds is not given away; a phone that adds its name gets a new one.
  Phone& late = *table.phones.emplace_back(std::make_unique<Phone>(relay));
  std::string typed = " " + code + " ";
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The code is typed in lower case with spaces around it, and must still find the room. The phone
  // was added to the table's own list so that the rounds update it as well.
  late.player->Join(typed);
  ASSERT_TRUE(table.PumpUntil([&] { return late.player->status() == RoomPlayer::Status::Joined; }));
  late.player->Claim(2);
  // A refusal gives no new state to wait for, so a fixed number of rounds runs before checking
  // that the phone still has no player, -1.
  table.Settle();
  EXPECT_EQ(late.player->player(), -1);
  late.player->ClaimName("  Finn ");
  // The five names take indexes 0 to 4, so the added one becomes player 5, with the spaces around
  // it trimmed.
  ASSERT_TRUE(table.PumpUntil([&] { return late.player->player() == 5; }));
  EXPECT_EQ(table.host.names().back(), "Finn");
  EXPECT_EQ(player(0).table().names.back(), "Finn");
  // Once the game is dealt, nobody changes players any more.
  table.host.Show(TableDeal(), Dealt());
  late.player->Claim(5);
  player(0).Claim(5);
  table.Settle();
  EXPECT_EQ(player(0).player(), 0);
  EXPECT_EQ(late.player->player(), 5);
}

TEST_F(RoomTest, EachPhoneReceivesOnlyWhatItsPlayerMaySee) {
  const Deal deal = TableDeal();
  const char* kRoles[] = {"Seer", "FortuneTeller", "Werewolf", "Minion"};
  table.host.Show(deal, Dealt());
  table.Settle();
  for (int i = 0; i < 5; ++i) {
    // Taking the frames also clears them, so the next check sees only what arrived after this one.
    const std::string received = phone(i).TakeReceived();
    EXPECT_EQ(player(i).view().screen, SeatScreen::Card);
    EXPECT_EQ(player(i).view().role, deal.players[static_cast<size_t>(i)].role);
    EXPECT_EQ(player(i).view().mayor, i == 4);
    // The role is searched for in quotes, as a JSON string, and the comparison works both ways: a
    // phone must have received its own player's role and none of the other names listed.
    for (const char* role : kRoles)
      EXPECT_EQ(received.find(std::string("\"") + role + "\"") != std::string::npos,
                role == std::string(RoleName(deal.players[static_cast<size_t>(i)].role)))
          << kNames[i] << " " << role << " in " << received;
  }

  struct Step {
    const char* what;
    TableMoment moment;
    std::set<int> awake;
    std::set<int> seeWord;                // receive the whole word in this step
    std::vector<std::string> fellowsOf2;  // what Cleo (a werewolf) is shown, when awake
  };
  // The pause between turns: still night and still the Seer's turn, but with nobody awake, so even
  // the Seer's phone must show the neutral screen.
  TableMoment between = Night(Role::Seer, Sight::Nothing);
  between.awake = false;
  TableMoment day;
  day.phase = TableMoment::Phase::Day;
  day.secondsLeft = 240;
  const Step steps[] = {
      {"the Mayor picks", Night(Role::Mayor, Sight::Choice), {4}, {4}, {}},
      {"the Mayor sees the word", Night(Role::Mayor, Sight::Word), {4}, {4}, {}},
      {"eyes closed", between, {}, {}, {}},
      {"the Seer", Night(Role::Seer, Sight::Word), {0}, {0}, {}},
      {"the Fortune Teller", Night(Role::FortuneTeller, Sight::Letters), {1}, {}, {}},
      {"the werewolves", Night(Role::Werewolf, Sight::Word), {2, 3}, {2, 3}, {"Dan"}},
      {"the Minion", Night(Role::Minion, Sight::Fellows), {4}, {}, {}},
      {"the day", day, {}, {}, {}},
  };
  // The steps run in order on the same phones, so a word, letters or choices left over from an
  // earlier step would show up as a failure in a later one.
  for (const Step& step : steps) {
    table.host.Show(deal, step.moment);
    table.Settle();
    for (int i = 0; i < 5; ++i) {
      const std::string received = phone(i).TakeReceived();
      const SeatView& view = player(i).view();
      const bool awake = step.awake.count(i) > 0;
      // Tests the frames rather than the view: a word sent to a phone that merely does not show it
      // would fail here.
      EXPECT_EQ(received.find(kWord) != std::string::npos, step.seeWord.count(i) > 0)
          << step.what << ": " << kNames[i] << " received " << received;
      EXPECT_EQ(view.screen == SeatScreen::Awake, awake) << step.what << ": " << kNames[i];
      EXPECT_EQ(!view.letters.empty(), awake && step.moment.sight == Sight::Letters)
          << step.what << ": " << kNames[i];
      EXPECT_EQ(!view.choices.empty(), awake && step.moment.sight == Sight::Choice)
          << step.what << ": " << kNames[i];
      // Sleeping players get the same screen whatever the turn is.
      if (!awake && step.moment.phase == TableMoment::Phase::Night)
        EXPECT_EQ(view.screen, SeatScreen::Neutral) << step.what << ": " << kNames[i];
    }
    // Cleo is shown Dan but not herself.
    if (step.awake.count(2)) EXPECT_EQ(player(2).view().fellows, step.fellowsOf2) << step.what;
  }
  EXPECT_EQ(player(4).view().screen, SeatScreen::Day);
  EXPECT_EQ(player(4).view().secondsLeft, 240);
}

TEST_F(RoomTest, OnlyTheMayorsPhonePicksTheWordAndOnlyAmongItsCandidates) {
  const Deal deal = TableDeal();
  table.host.Show(deal, Night(Role::Mayor, Sight::Choice));
  table.Settle();
  // LANTERN is a real candidate, so this pick can only be refused for the phone it comes from; the
  // next comes from the right phone with a word that is not offered.
  player(0).Pick(kWord);  // the Seer's phone, not the Mayor's
  player(4).Pick("SOMETHING ELSE");
  table.Settle();
  EXPECT_EQ(table.host.TakePick(), "");
  ASSERT_EQ(player(4).view().choices.size(), 3u);
  player(4).Pick(player(4).view().choices[1]);
  table.Settle();
  EXPECT_EQ(table.host.TakePick(), "CASTLE");
  // Taking a pick clears it, so the host gets it once.
  EXPECT_EQ(table.host.TakePick(), "");
  // Past the pick, the same message picks nothing.
  table.host.Show(deal, Night(Role::Mayor, Sight::Word));
  // No round runs between the host moving on and this pick, so it is like a tap that comes too
  // late; the host has to judge it by its own current moment.
  player(4).Pick("CASTLE");
  table.Settle();
  EXPECT_EQ(table.host.TakePick(), "");
}

TEST_F(RoomTest, TheNightWaitsUntilEveryPhoneHasSeenItsCard) {
  player(0).Looked();  // before the deal: nothing to have seen
  table.Settle();
  table.host.Show(TableDeal(), Dealt());
  table.Settle();
  EXPECT_FALSE(table.host.AllLooked());
  for (int i = 0; i < 4; ++i) player(i).Looked();
  // Phone 3 reports twice, which makes five reports from four phones since the deal. The host must
  // count phones, not messages, or the night would start without Eve.
  player(3).Looked();
  table.Settle();
  EXPECT_FALSE(table.host.AllLooked()) << "Eve has not looked yet";
  player(4).Looked();
  table.Settle();
  EXPECT_TRUE(table.host.AllLooked());
  // A new deal is looked at anew.
  table.host.Show(TableDeal(), Night(Role::Seer, Sight::Nothing));
  // Showing a night and then a deal again starts a new round of looking. No rounds are run here:
  // the host forgets the old reports in Show itself.
  table.host.Show(TableDeal(), Dealt());
  EXPECT_FALSE(table.host.AllLooked());
}

TEST_F(RoomTest, APhoneThatReloadsOrDropsMidNightIsSentItsStateAgain) {
  const Deal deal = TableDeal();
  table.host.Show(deal, Night(Role::Werewolf, Sight::Word));
  table.Settle();
  // Kept before the reload, which replaces the component that knows the seat.
  const int seatOfCleo = player(2).seat();

  phone(2).Reload();
  EXPECT_EQ(player(2).view().screen, SeatScreen::Waiting);
  // The new component shares only the preferences with the old one, and what is kept there must
  // bring it back to the same seat and player without a new Claim.
  player(2).Join(table.host.code());
  ASSERT_TRUE(table.PumpUntil([&] { return player(2).view().screen == SeatScreen::Awake; }));
  EXPECT_EQ(player(2).seat(), seatOfCleo);
  EXPECT_EQ(player(2).player(), 2);
  EXPECT_EQ(player(2).view().word, kWord);
  EXPECT_EQ(player(2).view().fellows, std::vector<std::string>{"Dan"});

  // A dropped phone shows nothing private while it is away and comes back by itself.
  relay.DropSeat(table.host.code(), player(3).seat());
  relay.DropSeat(table.host.code(), player(1).seat());
  // Two rounds with zero frame time let the drops be noticed without moving any timer forward, so
  // the phones are still caught on their way back.
  table.Settle(2);
  EXPECT_EQ(player(3).status(), RoomPlayer::Status::Joining);
  EXPECT_TRUE(player(3).view().word.empty());
  EXPECT_EQ(table.host.OnlineSeats(), 3);
  // Rounds of 0.25 s allow up to 400 x 0.25 = 100 s of frame time for the phones to reconnect,
  // against 20 s with the default step.
  ASSERT_TRUE(table.PumpUntil([&] { return table.host.OnlineSeats() == 5; }, 0.25f));
  // Being online again comes before having the state again, so the word is waited for separately.
  ASSERT_TRUE(table.PumpUntil([&] { return player(3).view().word == kWord; }));
  // Ben was dropped too, but it is the werewolves' turn: he gets his player back and a neutral
  // screen.
  EXPECT_EQ(player(1).view().screen, SeatScreen::Neutral);
  EXPECT_EQ(player(1).player(), 1);
}

TEST_F(RoomTest, WhenTheRelayLosesTheRoomTheHostReCreatesItAndPhonesRejoin) {
  const Deal deal = TableDeal();
  table.host.Show(deal, Night(Role::Seer, Sight::Word));
  table.Settle();
  const std::string code = table.host.code();
  relay.LoseEverything();
  // A single round without frame time, so the host is seen reconnecting before it has the room
  // back.
  table.Settle(1);
  EXPECT_EQ(table.host.status(), RoomHost::Status::Reconnecting);
  EXPECT_TRUE(relay.OpenRooms().empty());
  ASSERT_TRUE(table.PumpUntil(
      [&] {
        return table.host.status() == RoomHost::Status::Open && table.host.OnlineSeats() == 5;
      },
      0.25f));
  // The room returns under its old code, the one the phones still hold.
  EXPECT_EQ(relay.OpenRooms(), std::vector<std::string>{code});
  ASSERT_TRUE(table.PumpUntil([&] { return player(0).view().word == kWord; }));
  for (int i = 0; i < 5; ++i) {
    // No phone claims anything after the loss; the players must come back with the seats.
    EXPECT_EQ(player(i).player(), i);
    EXPECT_EQ(player(i).view().screen, i == 0 ? SeatScreen::Awake : SeatScreen::Neutral);
  }
}

TEST_F(RoomTest, ARemovedPhoneIsOutAndItsPlayerFree) {
  const int seat = player(3).seat();
  table.host.Remove(seat);
  ASSERT_TRUE(table.PumpUntil([&] { return player(3).status() == RoomPlayer::Status::Closed; }));
  EXPECT_EQ(player(3).closeCode(), 4403);
  EXPECT_EQ(player(3).closeReason(), "removed by the host");
  // The kept seat is erased, so a later Join asks for a new seat rather than the one taken away.
  EXPECT_FALSE(phone(3).prefs.HasKey(RoomPlayer::kSeatKey));
  EXPECT_EQ(table.host.seats().size(), 4u);
  // A holder of 0 marks a free player; otherwise the entry is the seat that holds it.
  ASSERT_TRUE(table.PumpUntil([&] { return player(0).table().holders[3] == 0; }));
  // It may come back as a new phone, and take the free player again.
  player(3).Join(table.host.code());
  ASSERT_TRUE(table.PumpUntil([&] { return player(3).status() == RoomPlayer::Status::Joined; }));
  // Joining again does not give the player back: it has to be claimed like any free one.
  player(3).Claim(3);
  ASSERT_TRUE(table.PumpUntil([&] { return player(3).player() == 3; }));
}

TEST_F(RoomTest, TheHostEndingTheRoomClosesEveryPhone) {
  table.host.End();
  ASSERT_TRUE(table.PumpUntil([&] {
    for (int i = 0; i < 5; ++i)
      if (player(i).status() != RoomPlayer::Status::Closed) return false;
    return true;
  }));
  // Differs from the 4403 of a removed phone, so a phone can tell the two endings apart.
  EXPECT_EQ(player(0).closeCode(), 4410);
  EXPECT_TRUE(relay.OpenRooms().empty());
}

// Who is awake and whom they are shown, turn by turn, over the seat rule alone.
TEST(SeatViewTest, TurnsWakeTheirPlayersAndShowTheirFellows) {
  Deal deal;
  const Role roles[] = {Role::Doppelganger, Role::Mason, Role::Mason,     Role::Werewolf,
                        Role::Beholder,     Role::Seer,  Role::Apprentice};
  for (int i = 0; i < 7; ++i) deal.players.push_back({"P" + std::to_string(i), roles[i], i});
  // The Apprentice is also the Mayor, so player 6 wakes in both turns.
  deal.mayor = 6;
  struct Case {
    Role turn;
    std::optional<Role> copied;
    std::set<int> awake;
    std::map<int, std::vector<std::string>> fellows;
  };
  // With Mason copied, the Doppelganger joins that turn: players 0, 1 and 2 wake and each is shown
  // the other two. A lone werewolf wakes with an empty list, the Beholder is shown the Seer and
  // the Apprentice, and a turn whose role nobody has wakes no one.
  const Case cases[] = {
      {Role::Mayor, {}, {6}, {}},
      {Role::Doppelganger, {}, {0}, {}},
      {Role::Mason, {}, {1, 2}, {{1, {"P2"}}, {2, {"P1"}}}},
      {Role::Mason, Role::Mason, {0, 1, 2}, {{0, {"P1", "P2"}}, {1, {"P0", "P2"}}}},
      {Role::Werewolf, {}, {3}, {{3, {}}}},
      {Role::Werewolf, Role::Werewolf, {0, 3}, {{0, {"P3"}}, {3, {"P0"}}}},
      {Role::Beholder, {}, {4}, {{4, {"P5", "P6"}}}},
      {Role::Apprentice, {}, {6}, {}},
      {Role::Minion, {}, {}, {}},
  };
  for (const Case& c : cases) {
    TableMoment moment = Night(c.turn, Sight::Fellows);
    moment.doppelgangerCopied = c.copied.has_value();
    // MaleVillager only fills the field when nothing was copied; the flag set just before tells
    // the two cases apart.
    moment.copied = c.copied.value_or(Role::MaleVillager);
    for (int i = 0; i < 7; ++i) {
      const SeatView view = SeatViewFor(deal, moment, i);
      EXPECT_EQ(view.screen == SeatScreen::Awake, c.awake.count(i) > 0)
          << RoleName(c.turn) << " player " << i;
      // Rows that list no fellows for a player leave that player's list unchecked.
      if (c.fellows.count(i)) EXPECT_EQ(view.fellows, c.fellows.at(i)) << RoleName(c.turn) << i;
    }
  }
  // The seven players are 0 to 6, so 7 is one past the end and gets the waiting screen.
  EXPECT_EQ(SeatViewFor(deal, Night(Role::Seer, Sight::Word), 7).screen, SeatScreen::Waiting);
}

// What the narrator's phone sends is outside input on a player's phone: anything else reads as
// nothing, and a view written is read back the same.
TEST(RoomMessagesTest, ViewsAndTablesReadBackAndOddOnesAreRefused) {
  SeatView view;
  view.screen = SeatScreen::Awake;
  view.turn = Role::FortuneTeller;
  view.sight = Sight::Letters;
  // Empty entries and letters beyond ASCII must survive the trip, as hidden letters are sent as
  // empty text.
  view.letters = {"Ö", "", "L"};
  view.fellows = {"Zoë"};
  SeatView read;
  ASSERT_TRUE(ReadView(ViewMessage(view), &read));
  EXPECT_EQ(read, view);
  RoomTable table{{"Ana", "Ben"}, {0, 3}, false};
  RoomTable readTable;
  ASSERT_TRUE(ReadTable(TableMessage(table), &readTable));
  EXPECT_EQ(readTable, table);
  EXPECT_EQ(readTable.PlayerOf(3), 1);
  // The first player's holder is 0, yet looking up seat 0 finds no player, because 0 means that
  // nobody holds it.
  EXPECT_EQ(readTable.PlayerOf(0), -1);

  // In order: an unknown screen, role and sight around letters given as text instead of a list;
  // more holders than names, a holder of 99, a name that is a number, an unknown kind, and an
  // array in place of an object.
  const char* odd[] = {
      R"({"kind":"view","screen":"secret"})",
      R"({"kind":"view","screen":"card","role":"King"})",
      R"({"kind":"view","screen":"awake","turn":"Seer","sight":"word","letters":"ABC"})",
      R"({"kind":"view","screen":"awake","turn":"Seer","sight":"x"})",
      R"({"kind":"table","names":["A"],"holders":[1,2]})",
      R"({"kind":"table","names":["A"],"holders":[99]})",
      R"({"kind":"table","names":[1],"holders":[0]})",
      R"({"kind":"other"})",
      R"([1,2])",
  };
  // The texts are valid JSON, so parsing succeeds and the refusal has to come from the readers.
  // Each text goes to both, which also shows that neither accepts the other's kind.
  for (const char* text : odd) {
    const Json data = Json::parse(text);
    EXPECT_FALSE(ReadView(data, &read)) << text;
    EXPECT_FALSE(ReadTable(data, &readTable)) << text;
  }
  // Case and white space at the ends are forgiven. Five characters, the letter O, or a space in
  // the middle give an empty code.
  const std::pair<const char*, const char*> codes[] = {
      {"k7qw3m", "K7QW3M"}, {" K7QW3M\n", "K7QW3M"}, {"K7QW3", ""}, {"K7QW3O", ""}, {"K7 QW3", ""}};
  for (const auto& [typed, code] : codes) EXPECT_EQ(NormalizeRoomCode(typed), code) << typed;
}

}  // namespace
}  // namespace hg::testing
