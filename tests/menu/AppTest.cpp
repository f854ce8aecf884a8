// The app's scenes put together: the start through the bootstrap scene, opening the menu directly,
// a game and back, the service clients, quitting, the capture key, and the string-table keys of
// the menu screens.
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "MenuFixture.h"
#include "frame/Bootstrapper.h"
#include "presentation/AudioPlayer.h"
#include "presentation/ScreenShot.h"
#include "setup/ScreenKeys.h"

namespace hg {
namespace {

using AppTest = MenuTest;

TEST_F(AppTest, TheAppStartsInTheBootstrapSceneWhichLoadsTheMenu) {
  Start();
  EXPECT_EQ(app.engine.activeScene(), "Main");
  EXPECT_TRUE(Bootstrapper::IsLoaded(app.engine));
  EXPECT_NE(app.context.soundEffects(), nullptr);
  EXPECT_EQ(Current(), "SplashState");
}

TEST_F(AppTest, OpeningTheMenuDirectlyLoadsTheBootstrapSceneFirst) {
  app.engine.LoadSceneNow("Main");
  EXPECT_EQ(Hushgrove::Instance(app.engine),
            nullptr);  // the root only asked for the bootstrap scene
  app.Step();
  EXPECT_EQ(app.engine.activeScene(), "Bootstrapper");
  ASSERT_TRUE(app.RunUntil([this] { return Current() == "SplashState"; }, 1));
  EXPECT_EQ(app.engine.activeScene(), "Main");
}

TEST_F(AppTest, AfterAGameTheMenuStartsAgainFromTheStoredSettings) {
  StartToMain();
  app.Tap("difficultyButton");
  ASSERT_TRUE(app.Tap("playButton"));
  ASSERT_TRUE(app.RunUntil([this] { return app.engine.activeScene() == "Game"; }, 5));
  EXPECT_EQ(Hushgrove::Instance(app.engine), nullptr);
  // Still readable in the game.
  EXPECT_EQ(app.context.records.settings.difficulty, Difficulty::Medium);
  app.RunFor(1);
  app.engine.LoadScene("Main");
  app.Step();
  EXPECT_EQ(Current(), "SplashState");
  ASSERT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 5));
  EXPECT_EQ(Caption("difficultyButtonText"), "main_difficulty(1)");
  EXPECT_EQ(SelectedCards().size(), 4u);
}

TEST_F(AppTest, EachServiceClientIsMadeOnceAndOutlivesTheSceneLoads) {
  StartToMain();
  WordListsAPI* lists = app.context.communityLists();
  AssetBundleAPI* packs = app.context.contentPacks();
  ASSERT_NE(lists, nullptr);
  ASSERT_NE(packs, nullptr);
  // The menu's catalogue screen calls the context's client, not one of its own.
  Show("CommunityListsSettingsState");
  auto count = [this](const char* name) {
    int n = 0;
    for (const auto& o : app.engine.objects())
      if (!o->destroyed() && o->name() == name) ++n;
    return n;
  };
  EXPECT_EQ(count("WordListsAPI"), 1);
  EXPECT_EQ(count("AssetBundleAPI"), 1);
  Restart();
  EXPECT_EQ(app.context.communityLists(), lists);
  EXPECT_EQ(app.context.contentPacks(), packs);
  EXPECT_EQ(count("WordListsAPI"), 1);
  EXPECT_EQ(count("AssetBundleAPI"), 1);
}

TEST_F(AppTest, ButtonsAndRoleCardsClick) {
  StartToMain();
  auto clicks = [this] {
    return std::count(app.audio.played.begin(), app.audio.played.end(), "audio/click.mp3");
  };
  app.Tap("difficultyButton");
  EXPECT_EQ(clicks(), 1);
  app.Tap(Card(1));
  EXPECT_EQ(clicks(), 2);
  app.Tap("settingsButton");
  app.Tap("helpButton");
  EXPECT_EQ(clicks(), 4);
}

// The word-list screens' layout is loaded after the menu's own, and long presses and holds are
// detected beside their buttons: each of these sounds once.
TEST_F(AppTest, WordListButtonsLongPressesAndHoldsClick) {
  StartToMain();
  auto clicks = [this] {
    return std::count(app.audio.played.begin(), app.audio.played.end(), "audio/click.mp3");
  };
  const struct {
    const char* what;
    std::function<void()> act;
    int clicks;  // a screen change by the back key or the state machine is no button
  } steps[] = {
      {"hold of the difficulty", [&] { app.Hold("difficultyButton", 1.5f); }, 1},
      {"main screen", [&] { Show("MainState"); }, 0},
      {"hold of the game timer", [&] { app.Hold("gameTimerButton", 1.5f); }, 1},
      {"main screen", [&] { Show("MainState"); }, 0},
      {"hold of the player count", [&] { app.Hold("playerCountButton", 1.5f); }, 1},
      {"confirm", [&] { app.Tap("confirmButton"); }, 1},
      {"word lists", [&] { Show("WordListsSettingsState"); }, 0},
      {"custom lists", [&] { app.Tap("customListsButton"); }, 1},
      {"new list", [&] { app.Tap("newButton"); }, 1},
      {"difficulty of the list", [&] { app.Tap("difficultyButton"); }, 1},
      {"back", [&] { app.Tap("backButton"); }, 1},
  };
  for (const auto& step : steps) {
    const auto before = clicks();
    step.act();
    EXPECT_EQ(clicks() - before, step.clicks) << step.what << " (now at " << Current() << ")";
  }
}

TEST_F(AppTest, QuittingFromAnyMenuScreenStoresTheSettings) {
  StartToMain();
  Show("AudioSettingsState");
  app.Tap("narrationVolumeSubtractButton");
  EXPECT_EQ(Stored().narrationVolume, 10);
  app.engine.Quit();
  EXPECT_EQ(Stored().narrationVolume, 9);
}

TEST_F(AppTest, TheCaptureKeyNamesTheFileAfterTheScreenSizeAndState) {
  app.device.width = 1080;
  app.device.height = 1920;
  StartToMain();
  app.keys.SetDown(Key::S, true);
  app.Step(3);  // held: one capture
  app.keys.SetDown(Key::S, false);
  app.Step();
  const std::string expected =
      app.files.DesktopPath() +
      "/Screenshots/Hushgrove/Hushgrove_Screenshot_1080x1920_MainState.png";
  EXPECT_EQ(app.device.screenshots, (std::vector<std::string>{expected}));
  // Headless there are no pixels: the capture reports that it could not write.
  EXPECT_TRUE(app.LogContains("Could not capture the screen to " + expected));
  Show("HelpState");
  app.keys.SetDown(Key::S, true);
  app.Step();
  app.keys.SetDown(Key::S, false);
  EXPECT_EQ(app.device.screenshots.back(),
            app.files.DesktopPath() +
                "/Screenshots/Hushgrove/Hushgrove_Screenshot_1080x1920_HelpState.png");
}

// Every caption the menu layout binds, and every key the screens bind or show in a message, is
// among the keys handed to the content check.
TEST_F(AppTest, TheScreenKeysCoverTheLayoutAndTheScreens) {
  const std::vector<std::string> listed = AllScreenKeys();
  const std::set<std::string> keys(listed.begin(), listed.end());
  EXPECT_EQ(keys.size(), listed.size()) << "a key is listed twice";
  std::string text;
  ASSERT_TRUE(app.files.ReadContent("layouts/main.json", &text));
  const nlohmann::json layout = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(layout.is_object());
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& e) {
    if (e.contains("key")) EXPECT_TRUE(keys.count(e["key"].get<std::string>())) << e["key"];
    if (e.contains("children"))
      for (const auto& c : e["children"]) walk(c);
  };
  walk(layout);

  // The keys bound while the screens run.
  StartToMain();
  std::set<std::string> shown;
  auto collect = [&] {
    std::function<void(Element*)> visit = [&](Element* e) {
      if (!e->textKey().empty() && e->ActiveInHierarchy()) shown.insert(e->textKey());
      for (const auto& c : e->children()) visit(c.get());
    };
    visit(app.ui().root());
  };
  for (const char* screen :
       {"MainState", "MainSettingsState", "AudioSettingsState", "TimersSettingsState",
        "OtherSettingsState", "DifficultySettingsState", "MayorChoiceSettingsState",
        "RandomSayingsSettingsState", "DeluxeOptionsSettingsState", "PlayersState", "HelpState",
        "EasterEggState"}) {
    Show(screen);
    collect();
  }
  app.device.volume = 0;
  Show("MainState");
  app.Tap("playButton");
  collect();
  for (const std::string& k : shown) {
    if (k.rfind("role_", 0) == 0) continue;  // card names come with the cards
    EXPECT_TRUE(keys.count(k)) << k;
  }
  EXPECT_TRUE(keys.count(MainState::kNoWordsKey));
}

}  // namespace
}  // namespace hg
