// The table room's limits and refusals through the built server binary on loopback: message
// size and rate, rooms and failed joins per address, idle rooms, a missing hello, a reader that
// stops reading, malformed messages, and who may open or re-create a room under a code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "RoomClient.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using namespace std::chrono_literals;

// A server of its own with the given room flags.
class RoomServer {
 public:
  explicit RoomServer(std::vector<std::string> flags) {
    flags.insert(flags.end(), {"--threads", "2", "--db", (dir_.path() / "l.sqlite3").string()});
    std::string error;
    started_ = process_.Start(flags, &error);
    EXPECT_TRUE(started_) << error;
  }
  int port() const { return process_.port(); }
  ServerProcess& process() { return process_; }
  bool started() const { return started_; }

 private:
  TempDir dir_;
  ServerProcess process_;
  bool started_ = false;
};

struct Closed {
  int code;
  std::string reason;
};

// Sends `messages` in turn on a connection to `target` and returns how the server closed it;
// `realIp`: the client a proxy on the source address names.
Closed CloseAfter(int port, const std::string& target, const std::vector<std::string>& messages,
                  const std::string& source = "", const std::string& realIp = "") {
  RoomClient client;
  if (!realIp.empty()) client.SetHeader("X-Real-IP", realIp);
  if (!client.Connect(port, target, source)) return {-1, "no connection"};
  for (const std::string& message : messages) client.SendText(message);
  if (!client.WaitClosed()) return {-2, "not closed in time"};
  return {client.closeCode(), client.closeReason()};
}

Json Data(const Json& message) {
  return message.is_object() && message.contains("data") ? message["data"] : Json();
}

TEST(RoomLimitsTest, MessagesUpTo16KiBPassAndLargerOnesClose) {
  RoomServer server({});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  RoomClient seat;
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &seat)), "joined");
  room.host.Read();
  // {"type":"send","data":"xxx…"} with exactly 16,384 bytes in all.
  const std::string head = R"({"type":"send","data":")";
  const std::string largest = head + std::string(16384 - head.size() - 2, 'x') + "\"}";
  ASSERT_EQ(largest.size(), 16384u);
  ASSERT_TRUE(seat.SendText(largest));
  EXPECT_EQ(Data(room.host.Read()).get<std::string>().size(), 16384 - head.size() - 2);
  ASSERT_TRUE(seat.SendText(head + std::string(16384 - head.size() - 1, 'x') + "\"}"));
  EXPECT_TRUE(seat.WaitClosed());
  EXPECT_EQ(seat.closeCode(), 1009);
  EXPECT_EQ(seat.closeReason(), "message too large");
  // Before any hello, and in many frames, just the same.
  EXPECT_EQ(CloseAfter(server.port(), "/room", {std::string(200000, ' ')}).code, 1009);
}

TEST(RoomLimitsTest, MessagesFasterThanTheRateClose) {
  RoomServer server({"--room-messages-per-second", "5"});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  RoomClient steady, flood;
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &steady)), "joined");
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &flood)), "joined");
  room.host.Read();
  room.host.Read();
  // Four a second is within the rate.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(steady.Send({{"type", "send"}, {"data", i}}));
    EXPECT_EQ(Data(room.host.Read()), i);
    std::this_thread::sleep_for(250ms);
  }
  for (int i = 0; i < 50; ++i) flood.Send({{"type", "send"}, {"data", 100 + i}});
  EXPECT_TRUE(flood.WaitClosed());
  EXPECT_EQ(flood.closeCode(), 4429);
  EXPECT_EQ(flood.closeReason(), "too many messages");
  // The burst got through, the rest did not.
  int relayed = 0;
  for (Json got = room.host.Read(); TypeOf(got) == "message"; got = room.host.Read(1s)) ++relayed;
  EXPECT_GE(relayed, 5);
  EXPECT_LT(relayed, 50);
  EXPECT_NE(server.process().Log().find("refused 4429 (too many messages) from 127.0.0.1"),
            std::string::npos);
}

TEST(RoomLimitsTest, RoomsPerAddressAreCapped) {
  RoomServer server({"--rooms-per-address", "2"});
  ASSERT_TRUE(server.started());
  HostedRoom first, second;
  ASSERT_TRUE(CreateRoom(server.port(), &first, "127.0.0.5"));
  ASSERT_TRUE(CreateRoom(server.port(), &second, "127.0.0.5"));
  // No third code for that address, nor a third open room from a code it got before.
  const Closed refused =
      CloseAfter(server.port(), "/room", {R"({"v":1,"type":"create"})"}, "127.0.0.5");
  EXPECT_EQ(refused.code, 4430);
  EXPECT_EQ(refused.reason, "too many rooms from this address");
  HostedRoom other;
  ASSERT_TRUE(CreateRoom(server.port(), &other, "127.0.0.6"));
  RoomClient issuer;
  ASSERT_TRUE(issuer.Connect(server.port(), "/room", "127.0.0.6"));
  ASSERT_TRUE(issuer.Send({{"v", 1}, {"type", "create"}}));
  const Json created = issuer.Read();
  const std::string code = created["code"];
  const Json host = {{"v", 1}, {"type", "host"}, {"hostToken", created["hostToken"]}};
  EXPECT_EQ(CloseAfter(server.port(), "/room?code=" + code, {host.dump()}, "127.0.0.5").code, 4430);
  // Ending a room frees its place.
  ASSERT_TRUE(first.host.Send({{"type", "end"}}));
  EXPECT_TRUE(first.host.WaitClosed());
  RoomClient third;
  ASSERT_TRUE(third.Connect(server.port(), "/room?code=" + code, "127.0.0.5"));
  ASSERT_TRUE(third.Send(host));
  EXPECT_EQ(TypeOf(third.Read()), "hosted");
}

TEST(RoomLimitsTest, FailedJoinsFromAnAddressBlockItsJoins) {
  RoomServer server({"--room-join-failures", "3"});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  RoomClient seat;
  const Json joined = JoinRoom(server.port(), room.code, &seat);
  ASSERT_EQ(TypeOf(joined), "joined");
  const std::string guess = room.code == "222222" ? "333333" : "222222";
  const std::string join = R"({"v":1,"type":"join"})";
  // A malformed code is refused as such and proves nothing about any room.
  EXPECT_EQ(CloseAfter(server.port(), "/room?code=22222", {join}, "127.0.0.7").code, 4400);
  EXPECT_EQ(CloseAfter(server.port(), "/room?code=" + guess, {join}, "127.0.0.7").code, 4404);
  EXPECT_EQ(CloseAfter(server.port(), "/room?code=" + guess, {join}, "127.0.0.7").code, 4404);
  const Json badToken = {{"v", 1}, {"type", "join"}, {"seatToken", "not-a-seat"}};
  EXPECT_EQ(
      CloseAfter(server.port(), "/room?code=" + room.code, {badToken.dump()}, "127.0.0.7").code,
      4405);
  // Three failures: now even the right code and a real seat token are refused from there.
  const Closed blocked = CloseAfter(server.port(), "/room?code=" + room.code, {join}, "127.0.0.7");
  EXPECT_EQ(blocked.code, 4431);
  EXPECT_EQ(blocked.reason, "too many join attempts from this address");
  const Json rejoin = {{"v", 1}, {"type", "join"}, {"seatToken", joined["seatToken"]}};
  EXPECT_EQ(CloseAfter(server.port(), "/room?code=" + room.code, {rejoin.dump()}, "127.0.0.7").code,
            4431);
  // Other addresses are not affected.
  RoomClient other;
  EXPECT_EQ(TypeOf(JoinRoom(server.port(), room.code, &other, {}, "127.0.0.8")), "joined");

  // Phones rejoining with their seat tokens while their room is away (being re-created after a
  // failover) are not guessing, however often they try.
  HostedRoom gone;
  ASSERT_TRUE(CreateRoom(server.port(), &gone));
  RoomClient goneSeat;
  const Json goneJoined = JoinRoom(server.port(), gone.code, &goneSeat);
  ASSERT_TRUE(gone.host.Send({{"type", "end"}}));
  EXPECT_TRUE(goneSeat.WaitClosed());
  const Json retry = {{"v", 1}, {"type", "join"}, {"seatToken", goneJoined["seatToken"]}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(
        CloseAfter(server.port(), "/room?code=" + gone.code, {retry.dump()}, "127.0.0.9").code,
        4404);
  }
  RoomClient after;
  EXPECT_EQ(TypeOf(JoinRoom(server.port(), room.code, &after, {}, "127.0.0.9")), "joined");
  // A seat token of one room says nothing about another code.
  const Json elsewhere = {{"v", 1}, {"type", "join"}, {"seatToken", joined["seatToken"]}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(
        CloseAfter(server.port(), "/room?code=" + gone.code, {elsewhere.dump()}, "127.0.0.10").code,
        4404);
  }
  EXPECT_EQ(CloseAfter(server.port(), "/room?code=" + room.code, {join}, "127.0.0.10").code, 4431);
}

TEST(RoomLimitsTest, IdleRoomsCloseAndBusyOnesStay) {
  RoomServer server({"--room-idle-timeout", "1"});
  ASSERT_TRUE(server.started());
  HostedRoom idle, busy;
  ASSERT_TRUE(CreateRoom(server.port(), &idle));
  ASSERT_TRUE(CreateRoom(server.port(), &busy));
  RoomClient idleSeat, busySeat;
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), idle.code, &idleSeat)), "joined");
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), busy.code, &busySeat)), "joined");
  busy.host.Read();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 2500ms) {
    ASSERT_TRUE(busy.host.Send({{"type", "send"}, {"to", "all"}, {"data", "tick"}}));
    ASSERT_EQ(Data(busySeat.Read()), "tick");
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(idleSeat.WaitClosed());
  EXPECT_EQ(idleSeat.closeCode(), 4411);
  EXPECT_EQ(idleSeat.closeReason(), "room idle too long");
  EXPECT_TRUE(idle.host.WaitClosed());
  EXPECT_EQ(idle.host.closeCode(), 4411);
  ASSERT_TRUE(busy.host.Send({{"type", "send"}, {"to", "all"}, {"data", "still here"}}));
  EXPECT_EQ(Data(busySeat.Read()), "still here");
  RoomClient late;
  EXPECT_EQ(JoinRoom(server.port(), idle.code, &late), Json());
  EXPECT_EQ(late.closeCode(), 4404);
}

TEST(RoomLimitsTest, AConnectionWithoutAHelloCloses) {
  RoomServer server({"--room-hello-timeout", "1"});
  ASSERT_TRUE(server.started());
  const Closed closed = CloseAfter(server.port(), "/room", {});
  EXPECT_EQ(closed.code, 4408);
  EXPECT_EQ(closed.reason, "no hello in time");
}

TEST(RoomLimitsTest, ASeatThatStopsReadingIsDroppedAndTheRoomGoesOn) {
  RoomServer server({"--room-messages-per-second", "0"});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  RoomClient reader, stuck;
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &reader)), "joined");
  ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &stuck)), "joined");
  room.host.Read();
  room.host.Read();
  // 11 MB for the seat that never reads: twice what the server's send buffer (at most 4 MiB on
  // Debian), the seat's small receive buffer and the 1 MiB queue can hold.
  const Json send = {{"type", "send"}, {"to", {2}}, {"data", std::string(16000, 'w')}};
  const std::string text = send.dump();
  for (int i = 0; i < 700; ++i) ASSERT_TRUE(room.host.SendText(text)) << i;
  const Json left = room.host.Read(10s);
  EXPECT_EQ(TypeOf(left), "seat-left") << left;
  EXPECT_EQ(left["seat"], 2);
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", {1}}, {"data", "fine"}}));
  EXPECT_EQ(Data(reader.Read()), "fine");
}

struct MalformedCase {
  const char* name;
  const char* target;  // "CODE" is replaced by an open room's code
  std::vector<std::string> messages;
  int code;
};

TEST(RoomLimitsTest, MalformedMessagesCloseWithTheirReason) {
  RoomServer server({});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  const std::string host = Json({{"v", 1}, {"type", "host"}, {"hostToken", room.hostToken}}).dump();
  const std::string seat = R"({"v":1,"type":"join"})";
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  const std::vector<MalformedCase> cases = {
      {"not JSON", "/room", {"SECRET-hello there"}, 4400},
      {"not an object", "/room", {"[1,2]"}, 4400},
      {"no type", "/room", {R"({"v":1})"}, 4400},
      {"a type that is no text", "/room", {R"({"v":1,"type":7})"}, 4400},
      {"no version", "/room", {R"({"type":"create"})"}, 4400},
      {"a version in words", "/room", {R"({"v":"1","type":"create"})"}, 4400},
      {"another version", "/room", {R"({"v":2,"type":"create"})"}, 4426},
      {"an unknown hello", "/room", {R"({"v":1,"type":"dance"})"}, 4400},
      {"a message before the hello", "/room", {R"({"type":"send","data":1})"}, 4400},
      {"too deep", "/room", {R"({"v":1,"type":"create","x":)" + deep + "}"}, 4400},
      {"host without a code", "/room", {host}, 4400},
      {"join with a short code", "/room?code=ABC23", {seat}, 4400},
      {"join with look-alikes", "/room?code=OOOOOO", {seat}, 4400},
      {"seat zero", "/room?code=CODE", {R"({"v":1,"type":"join","seat":0})"}, 4400},
      {"seat 21", "/room?code=CODE", {R"({"v":1,"type":"join","seat":21})"}, 4400},
      {"seat in words", "/room?code=CODE", {R"({"v":1,"type":"join","seat":"3"})"}, 4400},
      {"seat token a number", "/room?code=CODE", {R"({"v":1,"type":"join","seatToken":5})"}, 4400},
      {"seat and token",
       "/room?code=CODE",
       {R"({"v":1,"type":"join","seat":2,"seatToken":"abc"})"},
       4400},
      {"host token a number", "/room?code=CODE", {R"({"v":1,"type":"host","hostToken":1})"}, 4400},
      {"seats not a list",
       "/room?code=CODE",
       {R"({"v":1,"type":"host","hostToken":"x","seats":{}})"},
       4400},
      {"a seat key that is no hash",
       "/room?code=CODE",
       {R"({"v":1,"type":"host","hostToken":"x","seats":[{"seat":1,"seatKey":"abc"}]})"},
       4400},
      {"a second hello", "/room?code=CODE", {seat, seat}, 4400},
      {"send to seat 0", "/room?code=CODE", {host, R"({"type":"send","to":[0],"data":1})"}, 4400},
      {"send to seat 21", "/room?code=CODE", {host, R"({"type":"send","to":[21],"data":1})"}, 4400},
      {"send to nobody", "/room?code=CODE", {host, R"({"type":"send","to":[],"data":1})"}, 4400},
      {"send to some", "/room?code=CODE", {host, R"({"type":"send","to":"some","data":1})"}, 4400},
      {"send without data", "/room?code=CODE", {host, R"({"type":"send","to":"all"})"}, 4400},
      {"remove without a seat", "/room?code=CODE", {host, R"({"type":"remove"})"}, 4400},
      {"a seat removing", "/room?code=CODE", {seat, R"({"type":"remove","seat":1})"}, 4400},
      {"a seat ending", "/room?code=CODE", {seat, R"({"type":"end"})"}, 4400},
      {"a seat sending without data", "/room?code=CODE", {seat, R"({"type":"send"})"}, 4400},
      {"a seat naming seats", "/room?code=CODE", {seat, R"({"type":"sendto","to":[1]})"}, 4400},
  };
  for (const MalformedCase& c : cases) {
    std::string target = c.target;
    if (const size_t at = target.find("CODE"); at != std::string::npos) {
      target.replace(at, 4, room.code);
    }
    const Closed closed = CloseAfter(server.port(), target, c.messages);
    EXPECT_EQ(closed.code, c.code) << c.name;
    EXPECT_EQ(closed.reason, c.code == 4426 ? "unsupported protocol version" : "malformed message")
        << c.name;
  }
  RoomClient binary;
  ASSERT_TRUE(binary.Connect(server.port(), "/room"));
  ASSERT_TRUE(binary.SendBinary(R"({"v":1,"type":"create"})"));
  EXPECT_TRUE(binary.WaitClosed());
  EXPECT_EQ(binary.closeCode(), 4400);
  // The refusals are logged by code and address, never with what was sent.
  const std::string log = server.process().Log();
  EXPECT_NE(log.find("refused 4400 (malformed message) from 127.0.0.1"), std::string::npos);
  EXPECT_EQ(log.find("SECRET"), std::string::npos);
  // The room the bad host hellos named still works (its host was replaced, then came back).
  RoomClient back;
  ASSERT_TRUE(back.Connect(server.port(), "/room?code=" + room.code));
  ASSERT_TRUE(back.SendText(host));
  EXPECT_EQ(TypeOf(back.Read()), "hosted");
}

TEST(RoomLimitsTest, OnlyItsHostReCreatesARoomOnAnotherInstance) {
  TempDir keys;
  const std::string key = (keys.path() / "room.key").string();
  const std::string otherKey = (keys.path() / "other.key").string();
  WriteFile(key, "a shared secret of this test\n");
  WriteFile(otherKey, "another secret altogether\n");
  auto first = std::make_unique<RoomServer>(std::vector<std::string>{"--room-key", key});
  RoomServer second({"--room-key", key});
  RoomServer stranger({"--room-key", otherKey});
  ASSERT_TRUE(first->started() && second.started() && stranger.started());

  HostedRoom room;
  ASSERT_TRUE(CreateRoom(first->port(), &room));
  RoomClient seat;
  const Json joined = JoinRoom(first->port(), room.code, &seat, {{"seat", 3}});
  const Json told = room.host.Read();
  HostedRoom elsewhere;
  ASSERT_TRUE(CreateRoom(second.port(), &elsewhere));
  first.reset();  // the instance dies with the room

  const auto hello = [&](const std::string& token) {
    return Json({{"v", 1},
                 {"type", "host"},
                 {"hostToken", token},
                 {"seats", {{{"seat", 3}, {"seatKey", told["seatKey"]}}}}})
        .dump();
  };
  // Neither another room's token, nor a made-up one, nor the right one under another key.
  const std::string target = "/room?code=" + room.code;
  EXPECT_EQ(CloseAfter(second.port(), target, {hello(elsewhere.hostToken)}).code, 4401);
  EXPECT_EQ(
      CloseAfter(second.port(), target, {hello("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")})
          .code,
      4401);
  const Closed foreign = CloseAfter(stranger.port(), target, {hello(room.hostToken)});
  EXPECT_EQ(foreign.code, 4401);
  EXPECT_EQ(foreign.reason, "not the host of this room");

  // The host re-creates its room with its seats; the seat rejoins it with its token.
  RoomClient host;
  ASSERT_TRUE(host.Connect(second.port(), target));
  ASSERT_TRUE(host.SendText(hello(room.hostToken)));
  const Json hosted = host.Read();
  ASSERT_EQ(TypeOf(hosted), "hosted") << hosted;
  EXPECT_EQ(hosted["resumed"], false);
  EXPECT_EQ(hosted["seats"],
            Json({{{"seat", 3}, {"seatKey", told["seatKey"]}, {"online", false}}}));
  RoomClient again;
  const Json rejoined =
      JoinRoom(second.port(), room.code, &again, {{"seatToken", joined["seatToken"]}});
  ASSERT_EQ(TypeOf(rejoined), "joined") << rejoined;
  EXPECT_EQ(rejoined["seat"], 3);
  EXPECT_EQ(TypeOf(host.Read()), "seat-joined");
  ASSERT_TRUE(host.Send({{"type", "send"}, {"to", {3}}, {"data", "your state again"}}));
  EXPECT_EQ(Data(again.Read()), "your state again");
}

TEST(RoomLimitsTest, AMissingOrShortRoomKeyStopsTheStart) {
  TempDir dir;
  const std::string shortKey = (dir.path() / "short.key").string();
  WriteFile(shortKey, "too short\n");
  const std::string database = (dir.path() / "l.sqlite3").string();
  for (const auto& [key, said] : std::vector<std::pair<std::string, std::string>>{
           {(dir.path() / "none.key").string(), "cannot read the room key"},
           {shortKey, "the room key must hold at least 16 characters"}}) {
    ServerProcess server;
    std::string error;
    EXPECT_FALSE(server.Start({"--room-key", key, "--db", database}, &error));
    EXPECT_NE(error.find(said), std::string::npos) << error;
  }
}

TEST(RoomLimitsTest, AStopWithOpenRoomsEndsCleanly) {
  RoomServer server({});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  RoomClient seats[3];
  for (RoomClient& seat : seats)
    ASSERT_EQ(TypeOf(JoinRoom(server.port(), room.code, &seat)), "joined");
  ASSERT_TRUE(room.host.Send({{"type", "send"}, {"to", "all"}, {"data", "night falls"}}));
  EXPECT_EQ(Data(seats[0].Read()), "night falls");
  const int status = server.process().Kill(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << server.process().Log();
  EXPECT_TRUE(seats[1].WaitClosed());
  EXPECT_TRUE(room.host.WaitClosed());
}

TEST(RoomLimitsTest, BehindAProxyTheForwardedClientAndItsIpv6NetworkAreCounted) {
  RoomServer server({"--room-join-failures", "2", "--trusted-proxy", "127.0.0.20"});
  ASSERT_TRUE(server.started());
  HostedRoom room;
  ASSERT_TRUE(CreateRoom(server.port(), &room));
  const std::string guess = room.code == "222222" ? "333333" : "222222";
  const std::string join = R"({"v":1,"type":"join"})";
  const auto attempt = [&](const std::string& code, const std::string& client) {
    return CloseAfter(server.port(), "/room?code=" + code, {join}, "127.0.0.20", client).code;
  };
  // Two addresses of one /64 network fail once each: that network is blocked.
  EXPECT_EQ(attempt(guess, "2001:db8:1:2::10"), 4404);
  EXPECT_EQ(attempt(guess, "2001:db8:1:2:aaaa::1"), 4404);
  EXPECT_EQ(attempt(room.code, "2001:db8:1:2::99"), 4431);
  // Neither the next network, nor the proxy's other clients, nor the proxy itself are.
  EXPECT_EQ(attempt(guess, "2001:db8:1:3::10"), 4404);
  EXPECT_EQ(attempt(guess, "192.0.2.7"), 4404);
  EXPECT_EQ(attempt(guess, "192.0.2.8"), 4404);
  RoomClient viaProxy, direct;
  viaProxy.SetHeader("X-Real-IP", "192.0.2.9");
  ASSERT_TRUE(viaProxy.Connect(server.port(), "/room?code=" + room.code, "127.0.0.20"));
  ASSERT_TRUE(viaProxy.SendText(join));
  EXPECT_EQ(TypeOf(viaProxy.Read()), "joined");
  EXPECT_EQ(TypeOf(JoinRoom(server.port(), room.code, &direct, {}, "127.0.0.20")), "joined");
  EXPECT_NE(server.process().Log().find("refused 4431 (too many join attempts from this address) "
                                        "from 2001:db8:1:2::99"),
            std::string::npos);
}

}  // namespace
}  // namespace hg::server::testing
