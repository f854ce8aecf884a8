// The table room's relay through the built server binary on loopback: rooms are made, joined
// and rejoined; the host's messages reach exactly the seats it names, a seat's reach only the
// host; the host and the seats come back to their places with their tokens; a stopping server
// sends every phone away to reconnect elsewhere.
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>

#include "RoomClient.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

class RoomRelayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess();
    std::string error;
    ASSERT_TRUE(server_->Start(
        {"--threads", "3", "--db", (dir_->path() / "lists.sqlite3").string()}, &error))
        << error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static int Port() { return server_->port(); }

  static inline TempDir* dir_ = new TempDir();
  static inline ServerProcess* server_ = nullptr;
};

Json Data(const Json& message) {
  return message.is_object() && message.contains("data") ? message["data"] : Json();
}

TEST_F(RoomRelayTest, CodesAvoidLookAlikesAndDiffer) {
  std::set<std::string> codes;
  for (int i = 0; i < 20; ++i) {
    RoomClient issuer;
    ASSERT_TRUE(issuer.Connect(Port(), "/room"));
    ASSERT_TRUE(issuer.Send({{"v", 1}, {"type", "create"}}));
    const Json created = issuer.Read();
    ASSERT_EQ(TypeOf(created), "created") << created;
    const std::string code = created["code"];
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_of("01OIL"), std::string::npos) << code;
    EXPECT_EQ(code.find_first_not_of("23456789ABCDEFGHJKMNPQRSTUVWXYZ"), std::string::npos);
    EXPECT_GE(created["hostToken"].get<std::string>().size(), 40u);
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 20u);
}

TEST_F(RoomRelayTest, HostMessagesReachExactlyTheSeatsNamed) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seats[3];
  for (int i = 0; i < 3; ++i) {
    const Json joined = JoinRoom(Port(), room.code, &seats[i]);
    ASSERT_EQ(TypeOf(joined), "joined") << joined;
    EXPECT_EQ(joined["seat"], i + 1);
    EXPECT_EQ(joined["hostOnline"], true);
    const Json told = room.host.Read();
    EXPECT_EQ(TypeOf(told), "seat-joined") << told;
    EXPECT_EQ(told["seat"], i + 1);
    EXPECT_EQ(told["rejoin"], false);
  }
  // Private messages first, then one to everyone: a seat's first message must be its own.
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", {1}}, {"data", {{"role", "seer"}}}}));
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", {2, 3}}, {"data", "wolves"}}));
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", "all"}, {"data", {1, "two", nullptr}}}));
  const Json first = seats[0].Read();
  EXPECT_EQ(TypeOf(first), "message");
  EXPECT_EQ(Data(first), Json({{"role", "seer"}}));
  EXPECT_FALSE(first.contains("from"));
  EXPECT_EQ(Data(seats[0].Read()), Json({1, "two", nullptr}));
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(Data(seats[i].Read()), "wolves");
    EXPECT_EQ(Data(seats[i].Read()), Json({1, "two", nullptr}));
  }
}

TEST_F(RoomRelayTest, SeatMessagesReachOnlyTheHost) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient one, two;
  ASSERT_EQ(TypeOf(JoinRoom(Port(), room.code, &one)), "joined");
  ASSERT_EQ(TypeOf(JoinRoom(Port(), room.code, &two)), "joined");
  room.host.Read();
  room.host.Read();
  ASSERT_TRUE(one.Send({{"type", "send"}, {"data", {{"vote", 4}}}}));
  const Json got = room.host.Read();
  EXPECT_EQ(TypeOf(got), "message");
  EXPECT_EQ(got["from"], 1);
  EXPECT_EQ(Data(got), Json({{"vote", 4}}));
  // Seat 2's next message is the host's, not seat 1's vote.
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", {2}}, {"data", "mark"}}));
  EXPECT_EQ(Data(two.Read()), "mark");
}

TEST_F(RoomRelayTest, SeatsRejoinTheirSeatWithTheirToken) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seat;
  const Json joined = JoinRoom(Port(), room.code, &seat, {{"seat", 5}});
  ASSERT_EQ(TypeOf(joined), "joined") << joined;
  EXPECT_EQ(joined["seat"], 5);
  const std::string token = joined["seatToken"];
  const Json told = room.host.Read();
  const std::string seatKey = told["seatKey"];
  EXPECT_NE(seatKey, token);

  // The network drops: the host hears the seat went, then came back to seat 5.
  seat.Close();
  const Json left = room.host.Read();
  EXPECT_EQ(TypeOf(left), "seat-left") << left;
  EXPECT_EQ(left["seat"], 5);
  EXPECT_EQ(left["gone"], false);
  RoomClient again;
  const Json rejoined = JoinRoom(Port(), room.code, &again, {{"seatToken", token}});
  ASSERT_EQ(TypeOf(rejoined), "joined") << rejoined;
  EXPECT_EQ(rejoined["seat"], 5);
  const Json back = room.host.Read();
  EXPECT_EQ(TypeOf(back), "seat-joined");
  EXPECT_EQ(back["rejoin"], true);
  EXPECT_EQ(back["seatKey"], seatKey);

  // A second connection with the same token takes the seat; the older one is closed.
  RoomClient third;
  ASSERT_EQ(TypeOf(JoinRoom(Port(), room.code, &third, {{"seatToken", token}})), "joined");
  // The replaced connection is not heard any more, even before its close reaches it.
  again.Send({{"type", "send"}, {"data", "stale"}});
  EXPECT_EQ(TypeOf(room.host.Read()), "seat-joined");
  ASSERT_TRUE(third.Send({{"type", "send"}, {"data", "fresh"}}));
  EXPECT_EQ(Data(room.host.Read()), "fresh");
  EXPECT_TRUE(again.WaitClosed());
  EXPECT_EQ(again.closeCode(), 4409);
  EXPECT_EQ(again.closeReason(), "connected elsewhere");
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", {5}}, {"data", "still you"}}));
  EXPECT_EQ(Data(third.Read()), "still you");
}

TEST_F(RoomRelayTest, TakenSeatsAndFullRoomsAreRefused) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seats[20];
  for (int i = 0; i < 20; ++i) ASSERT_EQ(TypeOf(JoinRoom(Port(), room.code, &seats[i])), "joined");
  RoomClient late, taken;
  EXPECT_EQ(JoinRoom(Port(), room.code, &late), Json());
  EXPECT_EQ(late.closeCode(), 4412);
  EXPECT_EQ(late.closeReason(), "room full");
  EXPECT_EQ(JoinRoom(Port(), room.code, &taken, {{"seat", 7}}), Json());
  EXPECT_EQ(taken.closeCode(), 4413);
  EXPECT_EQ(taken.closeReason(), "seat taken");
}

TEST_F(RoomRelayTest, TheHostRemovesASeatAndItsTokenStopsWorking) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seat;
  const Json joined = JoinRoom(Port(), room.code, &seat);
  room.host.Read();
  ASSERT_TRUE(room.host.Send({{"type", "remove"}, {"seat", joined["seat"]}}));
  EXPECT_TRUE(seat.WaitClosed());
  EXPECT_EQ(seat.closeCode(), 4403);
  EXPECT_EQ(seat.closeReason(), "removed by the host");
  const Json left = room.host.Read();
  EXPECT_EQ(TypeOf(left), "seat-left");
  EXPECT_EQ(left["gone"], true);
  RoomClient back;
  EXPECT_EQ(JoinRoom(Port(), room.code, &back, {{"seatToken", joined["seatToken"]}}), Json());
  EXPECT_EQ(back.closeCode(), 4405);
  EXPECT_EQ(back.closeReason(), "unknown seat");
  // The freed seat is the next newcomer's.
  RoomClient next;
  EXPECT_EQ(JoinRoom(Port(), room.code, &next)["seat"], joined["seat"]);
}

TEST_F(RoomRelayTest, TheHostComesBackToItsRoomWithItsToken) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seat;
  const Json joined = JoinRoom(Port(), room.code, &seat);
  room.host.Read();
  room.host.Close();
  const Json away = seat.Read();
  EXPECT_EQ(TypeOf(away), "host-status");
  EXPECT_EQ(away["online"], false);
  // The seat's message while the host is away is dropped (the host asks for state again).
  ASSERT_TRUE(seat.Send({{"type", "send"}, {"data", "anyone?"}}));

  RoomClient host;
  ASSERT_TRUE(host.Connect(Port(), "/room?code=" + room.code));
  ASSERT_TRUE(host.Send({{"v", 1}, {"type", "host"}, {"hostToken", room.hostToken}}));
  const Json hosted = host.Read();
  ASSERT_EQ(TypeOf(hosted), "hosted") << hosted;
  EXPECT_EQ(hosted["resumed"], true);
  ASSERT_EQ(hosted["seats"].size(), 1u);
  EXPECT_EQ(hosted["seats"][0]["seat"], joined["seat"]);
  EXPECT_EQ(hosted["seats"][0]["online"], true);
  const Json backOnline = seat.Read();
  EXPECT_EQ(TypeOf(backOnline), "host-status");
  EXPECT_EQ(backOnline["online"], true);
  ASSERT_TRUE(host.Send({{"type", "send"}, {"to", "all"}, {"data", "welcome back"}}));
  EXPECT_EQ(Data(seat.Read()), "welcome back");

  // Another connection with the same token replaces this one.
  RoomClient newer;
  ASSERT_TRUE(newer.Connect(Port(), "/room?code=" + room.code));
  ASSERT_TRUE(newer.Send({{"v", 1}, {"type", "host"}, {"hostToken", room.hostToken}}));
  EXPECT_EQ(TypeOf(newer.Read()), "hosted");
  host.Send({{"type", "send"}, {"to", "all"}, {"data", "stale"}});
  host.Send({{"type", "remove"}, {"seat", joined["seat"]}});
  ASSERT_TRUE(newer.Send({{"type", "send"}, {"to", "all"}, {"data", "fresh"}}));
  EXPECT_EQ(Data(seat.Read()), "fresh");
  EXPECT_TRUE(host.WaitClosed());
  EXPECT_EQ(host.closeCode(), 4409);
}

TEST_F(RoomRelayTest, TheHostEndsTheRoom) {
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seat;
  ASSERT_EQ(TypeOf(JoinRoom(Port(), room.code, &seat)), "joined");
  room.host.Read();
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", "all"}, {"data", "good night"}}));
  ASSERT_TRUE(room.host.Send({{"type", "end"}}));
  // What was sent before the end still arrives.
  EXPECT_EQ(Data(seat.Read()), "good night");
  EXPECT_TRUE(seat.WaitClosed());
  EXPECT_EQ(seat.closeCode(), 4410);
  EXPECT_EQ(seat.closeReason(), "room closed by the host");
  EXPECT_TRUE(room.host.WaitClosed());
  EXPECT_EQ(room.host.closeCode(), 4410);
  RoomClient late;
  EXPECT_EQ(JoinRoom(Port(), room.code, &late), Json());
  EXPECT_EQ(late.closeCode(), 4404);
  EXPECT_EQ(late.closeReason(), "no such room");
}

// A metric's value in the server's /metrics text, -1 when it is not there.
long Metric(int port, const std::string& name) {
  httplib::Client client("127.0.0.1", port);
  const auto reply = client.Get("/metrics");
  if (!reply || reply->status != 200) return -1;
  const size_t at = reply->body.find("\n" + name + " ");
  return at == std::string::npos ? -1 : std::atol(reply->body.c_str() + at + name.size() + 2);
}

TEST_F(RoomRelayTest, TheMetricsCountRoomsConnectionsAndMessagesButHoldNoneOfThem) {
  const long messagesBefore = Metric(Port(), "hushgrove_room_messages_total");
  const long deliveriesBefore = Metric(Port(), "hushgrove_room_deliveries_total");
  ASSERT_GE(messagesBefore, 0);
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(Port(), &room));
  RoomClient seats[2];
  for (RoomClient& seat : seats) ASSERT_EQ(TypeOf(JoinRoom(Port(), room.code, &seat)), "joined");
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", "all"}, {"data", "the-secret-word"}}));
  for (RoomClient& seat : seats) EXPECT_EQ(Data(seat.Read()), "the-secret-word");
  EXPECT_GE(Metric(Port(), "hushgrove_rooms"), 1);
  EXPECT_GE(Metric(Port(), "hushgrove_room_connections"), 3);
  EXPECT_GE(Metric(Port(), "hushgrove_room_messages_total"), messagesBefore + 1);
  EXPECT_GE(Metric(Port(), "hushgrove_room_deliveries_total"), deliveriesBefore + 2);
  httplib::Client client("127.0.0.1", Port());
  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->body.find("the-secret-word"), std::string::npos);
  EXPECT_EQ(metrics->body.find(room.code), std::string::npos);
  EXPECT_EQ(server_->Log().find("the-secret-word"), std::string::npos);
}

TEST_F(RoomRelayTest, APlainRequestForTheRoomIsRefusedWithItsReason) {
  httplib::Client client("127.0.0.1", Port());
  const auto reply = client.Get("/room?code=ABCDEF");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(reply->body.rfind("The WebSocket handshake ", 0), 0u) << reply->body;
  EXPECT_EQ(reply->get_header_value("Server"), "hushgrove-server");
}

TEST(RoomShutdownTest, AStoppingServerSendsEveryPhoneAwayWithGoingAway) {
  TempDir dir;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", (dir.path() / "lists.sqlite3").string()}, &error)) << error;
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  RoomClient seats[2];
  for (RoomClient& seat : seats) {
    ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &seat)), "joined");
  }
  // Connected but not yet in a room (no hello): sent away too.
  RoomClient early;
  ASSERT_TRUE(early.Connect(server.port(), "/room?code=" + room.code));
  ASSERT_EQ(::kill(server.pid(), SIGTERM), 0);
  for (RoomClient* client : {&room.host, &seats[0], &seats[1], &early}) {
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_EQ(client->closeCode(), 1001);
    EXPECT_EQ(client->closeReason(), "server going away");
  }
  EXPECT_EQ(server.Kill(0), 0);
}

}  // namespace
}  // namespace hg::server::testing
