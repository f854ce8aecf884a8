// Two apps in one process share nothing: each has its own services, records, menu root and single
// instances, and what one stores, plays or quits stays with it.
#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "frame/Bootstrapper.h"
#include "model/ChosenWords.h"

namespace hg {
namespace {

bool AtMainScreen(HeadlessApp& app) {
  Hushgrove* root = Hushgrove::Instance(app.engine);
  return root && root->fsm && root->fsm->CurrentState() &&
         root->fsm->CurrentState()->name() == "MainState";
}

int StoredPlayerCount(HeadlessApp& app) {
  Settings stored;
  EXPECT_TRUE(Settings::Deserialize(app.memoryPrefs.GetString(Settings::KEY, ""), &stored));
  return stored.playerCount;
}

TEST(TwoAppsTest, TwoAppsSideBySideShareNoState) {
  HeadlessApp a, b;
  for (HeadlessApp* app : {&a, &b}) {
    RegisterScenes(app->engine, app->context);
    app->engine.LoadSceneNow("Bootstrapper");
  }
  // Both menus come up, each with its own root and bootstrap component: neither takes the
  // other's single instances for its own.
  ASSERT_TRUE(a.RunUntil(
      [&] {
        b.Step();
        return AtMainScreen(a) && AtMainScreen(b);
      },
      30));
  EXPECT_NE(Hushgrove::Instance(a.engine), Hushgrove::Instance(b.engine));
  EXPECT_TRUE(Bootstrapper::IsLoaded(a.engine));
  EXPECT_TRUE(Bootstrapper::IsLoaded(b.engine));

  // A played word is the history of its own app and store.
  a.context.records.chosenWords.AddWord("otter");
  EXPECT_TRUE(a.context.records.chosenWords.Contains("otter"));
  EXPECT_FALSE(b.context.records.chosenWords.Contains("otter"));
  EXPECT_NE(a.memoryPrefs.GetString(ChosenWords::KEY, "").find("otter"), std::string::npos);
  EXPECT_EQ(b.memoryPrefs.GetString(ChosenWords::KEY, "").find("otter"), std::string::npos);

  // One app's settings are stored in its own store when it quits; the other goes on.
  Settings& settings = a.context.records.settings;
  const int other = b.context.records.settings.playerCount;
  settings.SetPlayerCount(other == PlayerCountLimits(settings.edition).min
                              ? other + 1
                              : PlayerCountLimits(settings.edition).min);
  ASSERT_NE(settings.playerCount, other);
  a.engine.Quit();
  EXPECT_EQ(StoredPlayerCount(a), settings.playerCount);
  EXPECT_NE(StoredPlayerCount(b), settings.playerCount);

  // The back key of one app walks back only there.
  b.keys.SetDown(Key::Back, true);
  EXPECT_TRUE(b.keys.TakeBackStep());
  EXPECT_FALSE(a.keys.TakeBackStep());
  b.keys.SetDown(Key::Back, false);
  b.Step();
  EXPECT_TRUE(AtMainScreen(b));
}

}  // namespace
}  // namespace hg
