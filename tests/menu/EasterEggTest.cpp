// The hidden narrator screen: its two entrances, one narration loop at a time, the shape of its
// sentences, and closing it mid-sentence.
#include "MenuFixture.h"
#include "presentation/EasterEggState.h"

namespace hg {
namespace {

struct EasterEggTest : MenuTest {
  EasterEggState* egg() {
    return static_cast<EasterEggState*>(
        Hushgrove::Instance(app.engine)->fsm->stateDictionary.at("EasterEggState"));
  }
  // A press on the header logo and a downward drag of `dy` pixels, in steps of at most 10.
  void DragLogo(float dy) {
    Element* logo = app.Find("logoImage");
    app.engine.QueueInput([logo] { logo->Press(); });
    app.Step();
    for (float moved = 0; moved < dy; moved += 10) {
      const float step = std::min(10.0f, dy - moved);
      app.engine.QueueInput([logo, step] { logo->Drag(0, step); });
      app.Step();
    }
    app.engine.QueueInput([logo] { logo->Release(); });
    app.Step();
  }
  int Requests(const std::string& entry) {
    int n = 0;
    for (const std::string& r : app.localization.clipRequests)
      if (r == entry) ++n;
    return n;
  }
};

TEST_F(EasterEggTest, ADownwardDragOfMoreThanSeventyFivePixelsOpensIt) {
  StartToMain();
  DragLogo(75);
  EXPECT_EQ(Current(), "MainState");
  DragLogo(76);
  EXPECT_EQ(Current(), "EasterEggState");
  EXPECT_TRUE(app.IsShown("easterEggPanel"));
  EXPECT_TRUE(app.LogContains("Push EasterEgg State"));
  EXPECT_TRUE(egg()->panelShowing);
  DragLogo(200);  // ignored while it is open
  EXPECT_EQ(Current(), "EasterEggState");
  app.RunFor(1.1f);
  EXPECT_EQ(Requests("male_egg_narrator1"), 1);  // one loop, not two
  app.Tap("closeButton");
  EXPECT_EQ(Current(), "MainState");
  EXPECT_FALSE(egg()->panelShowing);
  DragLogo(80);  // open again after closing
  EXPECT_EQ(Current(), "EasterEggState");
}

TEST_F(EasterEggTest, TheSplashIsNotInterruptedByADrag) {
  Start();
  ASSERT_EQ(Current(), "SplashState");
  DragLogo(100);
  EXPECT_EQ(Current(), "SplashState");
  ASSERT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 10));
  EXPECT_NE(app.context.records.customLists.get(), nullptr);
}

TEST_F(EasterEggTest, HoldingTheLogoOpensItAndTheFirstSentenceStartsASecondLater) {
  StartToMain();
  app.Hold("logoImage", 1.05f);
  ASSERT_EQ(Current(), "EasterEggState");
  app.RunFor(0.85f);
  EXPECT_EQ(Requests("male_egg_narrator1"), 0);
  app.RunFor(0.2f);
  EXPECT_EQ(Requests("male_egg_narrator1"), 1);
}

TEST_F(EasterEggTest, SentencesStartAndEndWithTheNarratorFragments) {
  StartToMain();
  EasterEggState* e = egg();
  ASSERT_EQ(e->narrator.size(), 4u);
  int waits = 0;
  for (int i = 0; i < 300; ++i) {
    e->useWait = false;
    e->BuildRandomAudioClip();
    ASSERT_GE(e->audio.size(), 6u);
    ASSERT_LE(e->audio.size(), 7u);
    EXPECT_EQ(e->audio.front(), e->narrator[0]);
    const size_t n = e->audio.size();
    EXPECT_EQ(e->audio[n - 3], e->narrator[1]);
    EXPECT_EQ(e->audio[n - 2], e->narrator[2]);
    EXPECT_EQ(e->audio[n - 1], e->narrator[3]);
    if (e->useWait) ++waits;
  }
  // 19 chances in 99 of a wait line after the sentence.
  EXPECT_GT(waits, 30);
  EXPECT_LT(waits, 90);
  EXPECT_EQ(EasterEggState::KeyOf("en_male_egg_look2"), "egg_look2");
  EXPECT_EQ(EasterEggState::KeyOf("egg_look2"), "egg_look2");
}

TEST_F(EasterEggTest, TheBackKeyClosesItAtOnceAndStopsTheNarrator) {
  app.localization.clipSeconds = 3;
  StartToMain();
  app.Hold("logoImage", 1.05f);
  app.RunFor(1.5f);  // the first fragment is being spoken
  AudioSource* narrator = Hushgrove::Instance(app.engine)->narration.source.get();
  ASSERT_TRUE(narrator->IsPlaying());
  app.keys.SetDown(Key::Back, true);
  app.Step();
  app.keys.SetDown(Key::Back, false);
  EXPECT_EQ(Current(), "MainState");
  EXPECT_FALSE(narrator->IsPlaying());
  EXPECT_FALSE(app.IsShown("easterEggPanel"));
  EXPECT_TRUE(app.IsShown("mainPanel"));
  const size_t asked = app.localization.clipRequests.size();
  app.RunFor(15);
  EXPECT_EQ(app.localization.clipRequests.size(), asked);  // the loop has ended
}

TEST_F(EasterEggTest, TheLoopSpeaksWholeSentencesOneAfterAnother) {
  app.localization.clipSeconds = 0.2f;
  StartToMain();
  app.Hold("logoImage", 1.05f);
  const double opened = app.engine.time().time;
  // A sentence of at most seven short fragments, perhaps a wait line, then ten seconds of quiet.
  ASSERT_TRUE(app.RunUntil([this] { return Requests("male_egg_narrator1") == 2; }, 20));
  EXPECT_EQ(Requests("male_egg_narrator4"), 1);
  const double took = app.engine.time().time - opened;
  EXPECT_GT(took, 1 + 6 * 0.2 + 10);
  EXPECT_LT(took, 1 + 7 * 0.3 + 2 + 0.3 + 10 + 1);
}

}  // namespace
}  // namespace hg
