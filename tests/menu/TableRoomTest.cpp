// The table room's screens between two apps on one in-process relay: the narrator's "Invite
// phones" (with the deal on) shows the code, the link and its QR code and the phones that joined;
// a player's app opened by the link picks a name or adds one, which becomes the table's, holds to
// see its card, and is sent away when the narrator removes it.
#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/RoomRelay.h"
#include "frame/FiniteStateMachine.h"
#include "room/RoomMessages.h"

namespace hg {
namespace {

class TableRoomTest : public ::testing::Test {
 protected:
  static HeadlessOptions WithRelay(RoomRelay* relay) {
    HeadlessOptions options;
    options.room = relay;
    return options;
  }
  void SetUp() override {
    RegisterScenes(host.engine, host.context);
    Settings& settings = host.context.records.settings;
    settings.dealRoles = true;
    settings.SetPlayerCount(5);
    settings.playerNames = {"Ana", "Ben", "Cleo", "Dan"};
    settings.Save(host.memoryPrefs);
    host.engine.LoadSceneNow("Bootstrapper");
    ASSERT_TRUE(host.RunUntil([&] { return host.IsShown("invitePhonesButton"); }, 20));
  }
  // Both apps run frame by frame until `done` holds.
  bool RunBoth(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      host.Step();
      if (phoneStarted) phone.Step();
    }
    return done();
  }
  void OpenPhone(const std::string& code) {
    phone.context.joinCode = code;
    RegisterScenes(phone.engine, phone.context);
    phone.engine.LoadSceneNow("Bootstrapper");
    phoneStarted = true;
  }
  std::vector<Element*> Buttons(HeadlessApp& app, const std::string& list) {
    std::vector<Element*> buttons;
    if (Element* e = app.FindShown(list))
      for (const auto& child : e->children())
        if (child->ActiveInHierarchy()) buttons.push_back(child.get());
    return buttons;
  }

  RoomRelay relay;
  HeadlessApp host{WithRelay(&relay)};
  HeadlessApp phone{WithRelay(&relay)};
  bool phoneStarted = false;
};

TEST_F(TableRoomTest, APhoneJoinsByTheLinkAddsItsNameAndIsRemoved) {
  ASSERT_TRUE(host.Tap("invitePhonesButton"));
  ASSERT_TRUE(RunBoth([&] { return host.IsShown("inviteCodeText"); }));
  const std::string code = host.TextOf("inviteCodeText");
  EXPECT_EQ(NormalizeRoomCode(code), code);
  EXPECT_EQ(host.TextOf("inviteLinkText"), "/join/" + code);  // the relay has no origin
  EXPECT_EQ(host.Find("inviteQrImage")->sprite().rfind("data:image/svg+xml,", 0), 0u);

  OpenPhone(code);
  ASSERT_TRUE(RunBoth([&] { return Buttons(phone, "pickList").size() == 4; }));
  EXPECT_TRUE(phone.IsShown("namePanel")) << "a fifth seat has no name yet";
  ASSERT_TRUE(phone.Type("nameInput", "Eve"));
  ASSERT_TRUE(phone.Tap("nameButton"));
  ASSERT_TRUE(RunBoth([&] { return phone.IsShown("waitPanel"); }));
  EXPECT_EQ(phone.TextOf("phoneName"), "Eve");
  // The name a phone added is the table's from now on; every seat is named, so phones only pick.
  ASSERT_TRUE(RunBoth([&] { return host.context.records.settings.playerNames.size() == 5; }));
  EXPECT_EQ(host.context.records.settings.playerNames[4], "Eve");
  ASSERT_TRUE(RunBoth([&] { return Buttons(host, "inviteJoinedList").size() == 1; }));
  EXPECT_EQ(host.TextOf("inviteSeatName"), "Eve (connected)");

  ASSERT_TRUE(host.Tap("inviteRemoveButton"));
  ASSERT_TRUE(RunBoth([&] { return phone.IsShown("phoneStatus"); }));
  EXPECT_EQ(phone.TextOf("phoneStatus"), "The narrator removed this phone.");
  EXPECT_FALSE(phone.IsShown("waitPanel"));
  EXPECT_FALSE(phone.memoryPrefs.HasKey(RoomPlayer::kSeatKey));
  ASSERT_TRUE(RunBoth([&] { return Buttons(host, "inviteJoinedList").empty(); }));
}

TEST_F(TableRoomTest, TheCardShowsOnlyWhileItIsHeld) {
  ASSERT_TRUE(host.Tap("invitePhonesButton"));
  ASSERT_TRUE(RunBoth([&] { return host.IsShown("inviteCodeText"); }));
  OpenPhone(host.TextOf("inviteCodeText"));
  ASSERT_TRUE(RunBoth([&] { return Buttons(phone, "pickList").size() == 4; }));
  ASSERT_TRUE(phone.Tap(Buttons(phone, "pickList")[1]));
  ASSERT_TRUE(RunBoth([&] { return phone.TextOf("phoneName") == "Ben"; }));

  RoomHost& room = *host.context.openTableRoom();
  Deal deal;
  for (const char* name : {"Ana", "Ben", "Cleo", "Dan", "Eve"}) deal.players.push_back({name});
  deal.players[1].role = Role::Seer;
  deal.mayor = 1;
  TableMoment dealt;
  dealt.phase = TableMoment::Phase::Deal;
  room.Show(deal, dealt);
  ASSERT_TRUE(RunBoth([&] { return phone.IsShown("holdCardButton"); }));
  EXPECT_FALSE(phone.IsShown("cardRoleText"));
  Element* hold = phone.FindShown("holdCardButton");
  hold->Press();
  ASSERT_TRUE(RunBoth([&] { return phone.IsShown("cardRoleText"); }));
  EXPECT_EQ(phone.TextOf("cardRoleText"), "Seer");
  EXPECT_TRUE(phone.IsShown("cardMayorText"));
  EXPECT_FALSE(room.AllLooked());
  hold->Release();
  ASSERT_TRUE(RunBoth([&] { return !phone.IsShown("cardRoleText"); }));
  ASSERT_TRUE(RunBoth([&] { return room.AllLooked(); }));
}

}  // namespace
}  // namespace hg
