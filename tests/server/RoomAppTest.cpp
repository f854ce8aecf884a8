// The app's room component against the built server on loopback, over a real WebSocket client:
// a narrator's phone and five players' phones play the night through `/room`, the word and the
// letters reach only the phones allowed to see them, a phone reloaded mid-night is sent its state
// again, and the server's log holds none of it.
#include <gtest/gtest.h>

#include <thread>

#include "../unit/room/RoomTable.h"
#include "BeastRoomNetwork.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using hg::testing::RoomTableFixture;

TEST(RoomAppTest, ANightThroughTheServerReachesOnlyThePhonesAllowed) {
  TempDir dir;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(
      server.Start({"--threads", "2", "--db", (dir.path() / "lists.sqlite3").string()}, &error))
      << error;
  BeastRoomNetwork network(server.port());
  // A frame every 5 ms: the phones' loops, while the server carries the messages.
  RoomTableFixture table(network,
                         [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  const std::vector<std::string> names = {"Ana", "Ben", "Cleo", "Dan", "Eve"};
  ASSERT_TRUE(table.Seat(names));
  EXPECT_EQ(table.host.code().find_first_not_of("23456789ABCDEFGHJKMNPQRSTUVWXYZ"),
            std::string::npos);

  Deal deal;
  const Role roles[] = {Role::Seer, Role::FortuneTeller, Role::Werewolf, Role::Werewolf,
                        Role::MaleVillager};
  for (int i = 0; i < 5; ++i) deal.players.push_back({names[i], roles[i], i});
  deal.mayor = 4;
  const std::string word = "PORCUPINE";
  auto awake = [&](Role turn, Sight sight) {
    TableMoment moment;
    moment.phase = TableMoment::Phase::Night;
    moment.awake = true;
    moment.turn = turn;
    moment.sight = sight;
    if (sight == Sight::Word) moment.word = word;
    if (sight == Sight::Letters) moment.letters = {"P", "", "", "", "", "", "", "", "E"};
    if (sight == Sight::Choice) moment.choices = {word, "TEAPOT"};
    return moment;
  };
  auto screens = [&](std::vector<SeatScreen> expected) {
    return table.PumpUntil([&] {
      for (int i = 0; i < 5; ++i)
        if (table.phones[static_cast<size_t>(i)]->player->view().screen != expected[i])
          return false;
      return true;
    });
  };
  using S = SeatScreen;

  table.host.Show(deal, awake(Role::Mayor, Sight::Choice));
  ASSERT_TRUE(screens({S::Neutral, S::Neutral, S::Neutral, S::Neutral, S::Awake}));
  table.phones[4]->player->Pick("TEAPOT");
  ASSERT_TRUE(table.PumpUntil([&] { return !table.host.TakePick().empty(); }));
  table.host.Show(deal, awake(Role::Seer, Sight::Word));
  ASSERT_TRUE(screens({S::Awake, S::Neutral, S::Neutral, S::Neutral, S::Neutral}));

  // Ana's page is loaded again while the Seer is awake: it rejoins its seat and sees the word.
  const int seat = table.phones[0]->player->seat();
  table.phones[0]->Reload();
  table.phones[0]->player->Join(table.host.code());
  ASSERT_TRUE(table.PumpUntil([&] { return table.phones[0]->player->view().word == word; }));
  EXPECT_EQ(table.phones[0]->player->seat(), seat);

  table.host.Show(deal, awake(Role::FortuneTeller, Sight::Letters));
  ASSERT_TRUE(screens({S::Neutral, S::Awake, S::Neutral, S::Neutral, S::Neutral}));
  EXPECT_EQ(table.phones[1]->player->view().letters.front(), "P");
  table.host.Show(deal, awake(Role::Werewolf, Sight::Word));
  ASSERT_TRUE(screens({S::Neutral, S::Neutral, S::Awake, S::Awake, S::Neutral}));
  EXPECT_EQ(table.phones[2]->player->view().fellows, std::vector<std::string>{"Dan"});
  TableMoment day;
  day.phase = TableMoment::Phase::Day;
  day.secondsLeft = 120;
  table.host.Show(deal, day);
  ASSERT_TRUE(screens({S::Day, S::Day, S::Day, S::Day, S::Day}));

  const bool mayKnow[] = {true, false, true, true, true};
  for (int i = 0; i < 5; ++i) {
    const std::string received = table.phones[static_cast<size_t>(i)]->TakeReceived();
    EXPECT_EQ(received.find(word) != std::string::npos, mayKnow[i]) << names[i] << ": " << received;
  }
  const Json kept = Json::parse(table.phones[0]->prefs.GetString(RoomPlayer::kSeatKey, "{}"));
  const std::string token = kept.value("token", "");
  ASSERT_FALSE(token.empty());
  // Ending the room closes every phone, which forgets its seat.
  table.host.End();
  ASSERT_TRUE(table.PumpUntil(
      [&] { return table.phones[3]->player->status() == RoomPlayer::Status::Closed; }));
  EXPECT_EQ(table.phones[3]->player->closeReason(), "room closed by the host");
  EXPECT_FALSE(table.phones[3]->prefs.HasKey(RoomPlayer::kSeatKey));
  const std::string log = server.Log();
  EXPECT_EQ(log.find(token), std::string::npos) << log;
  EXPECT_EQ(log.find(word), std::string::npos) << log;
  EXPECT_EQ(log.find("Werewolf"), std::string::npos) << log;
}

}  // namespace
}  // namespace hg::server::testing
