// The menu root's services: built-in list count per language, colours and menu narration (with
// the clip-load limit it shares with the game).
#include <gtest/gtest.h>

#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "frame/Bootstrapper.h"
#include "presentation/DifficultyColors.h"

namespace hg {
namespace {

// The fixture builds a small menu root on the headless app, and the tests then call it directly
// and move simulated time with RunFor. The order in SetUp matters: the content is set before the
// root is created, and the Bootstrapper is instantiated first, because a menu root that finds none
// loads the bootstrap scene instead of starting. The closing Step gives the components their first
// frame.
struct HushgroveTest : ::testing::Test {
  HeadlessApp app;
  Hushgrove* root = nullptr;
  void SetUp() override {
    auto content = std::make_unique<GameContent>();
    content->builtinLists = {{"en", "A", {}, true}, {"de", "A", {}, true}, {"de", "B", {}, false}};
    app.context.records.SetContent(std::move(content));
    Object* boot = app.engine.CreateObject("Bootstrapper");
    boot->AddComponent<Bootstrapper>();
    app.engine.Instantiate(boot);
    Object* o = app.engine.CreateObject("Hushgrove");
    o->AddComponent<FiniteStateMachine>();
    root =
        o->AddComponent<Hushgrove>(app.context.records, &app.audio, &app.localization, &app.device);
    app.engine.Instantiate(o);
    app.Step();
  }
};

TEST_F(HushgroveTest, CountsOnlyTheListsOfTheLanguageAndResetsToItsDefaults) {
  root->settings.SetLanguageCode("de", root->builtinLists());
  // Two of the three lists are "de". Only "A" has true as its last field, so it alone is enabled
  // after the switch.
  EXPECT_EQ(root->BuiltinListsCount(), 2);
  EXPECT_EQ(root->settings.enabledBuiltinLists, (std::vector<std::string>{"A"}));
  EXPECT_EQ(root->GetDifficultyColor(Difficulty::Ridiculous),
            DifficultyColor(Difficulty::Ridiculous));
  EXPECT_EQ(root->GetLocalizedString("key", {"1"}).arguments.size(), 1u);
}

TEST_F(HushgroveTest, MenuNarrationEndsWithItsClipAndAMissingClipIsReadSilently) {
  app.localization.clipsNeedCaption = false;
  app.localization.clipSeconds = 0.5f;
  RoutineHandle h = root->StartRoutine(root->PlayAudio("easter_egg"));
  app.RunFor(0.3f);
  EXPECT_FALSE(h.Finished());
  app.RunFor(0.4f);
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(app.localization.clipRequests.back(), "male_easter_egg");
  app.localization.missingClips.insert("male_nothing");
  const int errorsBefore = app.LogCount(LogLevel::Error);
  RoutineHandle silent = root->StartRoutine(root->PlayAudio("nothing"));
  // With no clip to time it, the line lasts as long as its text takes to read, checked to within
  // 0.1 s on both sides, and logs no error.
  const float reading = NarrationPlayer::ReadingTime(app.localization.GetString("nothing", {}));
  app.RunFor(reading - 0.1f);
  EXPECT_FALSE(silent.Finished());
  app.RunFor(0.2f);
  EXPECT_TRUE(silent.Finished());
  EXPECT_EQ(app.LogCount(LogLevel::Error), errorsBefore);
  // A recording that never loads holds the menu only up to the narration player's limit.
  app.localization.stallClipLoads = true;
  RoutineHandle stalled = root->StartRoutine(root->PlayAudio("easter_egg"));
  // The waits add up: first the full load limit, then the reading time of the text. The checks
  // fall 0.2 s before and 0.2 s after that sum.
  const float limit = root->narration.clipLoadTimeLimit +
                      NarrationPlayer::ReadingTime(app.localization.GetString("easter_egg", {}));
  app.RunFor(limit - 0.2f);
  EXPECT_FALSE(stalled.Finished());
  app.RunFor(0.4f);
  EXPECT_TRUE(stalled.Finished());
}

}  // namespace
}  // namespace hg
