// The splash: waiting for the localization service, adopting its locale as the stored language,
// the lists it makes sure of, its timings with and without the first-visit animation, and the
// publisher's and maker's logos.
#include <cmath>

#include "MenuFixture.h"

namespace hg {
namespace {

// The options are passed on to MenuTest so that a derived fixture can start the same app in
// another locale. Times are read from the engine's clock, not from the wall clock.
struct SplashTest : MenuTest {
  explicit SplashTest(HeadlessOptions o = {}) : MenuTest(o) {}
  double Now() { return app.engine.time().time; }
  float Scale(const char* name) { return app.Find(name)->scale(); }
  // Seconds from the splash's images appearing to the main screen.
  double SplashSeconds() {
    // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(app.RunUntil([this] { return app.IsShown("splashCharactersImage"); }, 5));
    // Measuring starts only once the images are up, so time spent waiting for localization is not
    // counted.
    const double shown = Now();
    EXPECT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 10));
    return Now() - shown;
  }
};

TEST_F(SplashTest, FirstVisitZoomsTheArtworkAndLastsFiveAndAHalfSecondsLaterOnesThree) {
  Start();
  EXPECT_EQ(Current(), "SplashState");
  ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("splashCharactersImage"); }, 5));
  EXPECT_TRUE(app.IsShown("splashLogoImage"));
  EXPECT_TRUE(app.IsShown("publisherLogoImage"));
  // The zoom runs from 0.75 to 1.25. The tolerance allows for the little that passes before the
  // images are noticed.
  EXPECT_NEAR(Scale("splashCharactersImage"), 0.75f, 0.01f);
  // Half of a five-second zoom. With 0.785398 as a quarter of pi, the characters should be at 0.75
  // + 0.5 * 0.707, about 1.10, and the logo at 0.75 + 0.5 * 0.293, about 0.90.
  app.RunFor(2.5f);
  // Halfway: the fast-start curve is ahead of the slow-start one.
  EXPECT_NEAR(Scale("splashCharactersImage"), 0.75f + 0.5f * std::sin(0.785398f), 0.02f);
  EXPECT_NEAR(Scale("splashLogoImage"), 0.75f + 0.5f * (1 - std::cos(0.785398f)), 0.02f);
  // 2.5 and 2.6 seconds make 5.1: the zoom has ended exactly on 1.25, but the splash stays until
  // 5.5, so the state must not have changed yet.
  app.RunFor(2.6f);
  EXPECT_EQ(Scale("splashCharactersImage"), 1.25f);
  EXPECT_EQ(Scale("splashLogoImage"), 1.25f);
  EXPECT_EQ(Current(), "SplashState");
  ASSERT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 1));
  EXPECT_FALSE(app.IsShown("splashPanel"));
  EXPECT_TRUE(app.IsShown("mainPanel"));
  // The first visit clears this flag in the session. It outlasts the scene load below, which is
  // why the second splash is the short one.
  EXPECT_FALSE(session().showAnimatedSplash);

  // Back from a game: the still splash for three seconds.
  app.engine.LoadScene("Main");
  app.Step();
  EXPECT_NEAR(SplashSeconds(), 3.0, 0.05);
  // The still splash shows the artwork at its natural size, neither the start nor the end of the
  // zoom.
  EXPECT_EQ(Scale("splashCharactersImage"), 1.0f);
}

TEST_F(SplashTest, TheAnimatedSplashHandsOverFiveAndAHalfSecondsAfterTheImages) {
  Start();
  EXPECT_NEAR(SplashSeconds(), 5.5, 0.05);
  EXPECT_TRUE(app.device.screenAwake);
}

// A tap ends the splash once the main screen's content is ready (the images are up), on the
// first visit and on the later ones; a tap before that changes nothing.
TEST_F(SplashTest, ATapEndsTheSplashOnceTheMainScreensContentIsReady) {
  app.localization.initFrames = 60;
  Start();
  app.Step(10);
  ASSERT_FALSE(app.IsShown("splashCharactersImage"));
  EXPECT_TRUE(app.Tap("splashPanel"));
  for (const char* visit : {"first", "later"}) {
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("splashCharactersImage"); }, 5));
    const double shown = Now();
    app.RunFor(1);
    EXPECT_EQ(Current(), "SplashState") << visit;
    ASSERT_TRUE(app.Tap("splashPanel"));
    app.Step();
    EXPECT_EQ(Current(), "MainState") << visit;
    EXPECT_LT(Now() - shown, 1.2) << visit;
    EXPECT_TRUE(app.IsShown("mainPanel"));
    EXPECT_FALSE(app.IsShown("splashPanel"));
    app.engine.LoadScene("Main");  // back from a game
    app.Step();
  }
}

TEST_F(SplashTest, ItWaitsForTheLocalizationServiceBeforeShowingAnything) {
  // Must be set before Start, since the splash begins waiting as soon as the app runs.
  app.localization.initFrames = 120;
  Start();
  // The service has to become ready after these 1.5 seconds and within the 2 allowed further down.
  // Until then the panel is up but empty.
  app.RunFor(1.5f);
  EXPECT_TRUE(app.IsShown("splashPanel"));
  EXPECT_FALSE(app.IsShown("splashCharactersImage"));
  EXPECT_TRUE(app.LogContains("Waiting for localization system to initialize..."));
  EXPECT_FALSE(app.LogContains("Localization system initialized."));
  ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("splashCharactersImage"); }, 2));
  EXPECT_TRUE(app.LogContains("Localization system initialized."));
  // Once the images appear, the record of custom lists must exist as well.
  EXPECT_NE(app.context.records.customLists.get(), nullptr);
}

TEST_F(SplashTest, WithNoListEnabledTheLanguagesDefaultListsAreSwitchedOn) {
  Settings s;
  s.languageCode = "en";  // no change of language, so only the empty selection is repaired
  Settings::Save(app.memoryPrefs, s);
  StartToMain();
  EXPECT_EQ(settings().enabledBuiltinLists,
            (std::vector<std::string>{"Animals", "Food", "Places", "Things"}));
  EXPECT_EQ(Stored().languageCode, "en");
}

struct GermanSplashTest : SplashTest {
  GermanSplashTest() : SplashTest(HeadlessOptions{.locale = "de"}) {}
};

TEST_F(GermanSplashTest, TheSelectedLocaleBecomesTheStoredLanguageWithItsListsAndTheBaseEdition) {
  Settings s;
  s.languageCode = "en";
  s.edition = Edition::Deluxe;
  s.playerCount = 14;
  s.enabledBuiltinLists = {"Animals", "People"};
  Settings::Save(app.memoryPrefs, s);
  StartToMain();
  EXPECT_TRUE(app.LogContains("Stored language: en, selected locale: de"));
  EXPECT_EQ(settings().languageCode, "de");
  EXPECT_EQ(settings().edition, Edition::Base);
  EXPECT_EQ(settings().playerCount, 10);
  EXPECT_EQ(settings().enabledBuiltinLists,
            (std::vector<std::string>{"Tiere", "Essen", "Orte", "Dinge"}));
  const Settings stored = Stored();
  EXPECT_EQ(stored.languageCode, "de");
  EXPECT_EQ(stored.edition, Edition::Base);
  EXPECT_EQ(main()->roleButtons.size(), 14u);
}

TEST_F(SplashTest, ThePublisherLogoShowsOnTheSplashAndTheMainScreenOnly) {
  Start();
  app.Step();
  EXPECT_TRUE(app.IsShown("publisherLogo"));
  ASSERT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 10));
  EXPECT_TRUE(app.IsShown("publisherLogo"));
  // Each round goes back to the main screen, which checks that the logo returns as well as that it
  // hides. The screen name in the message tells which visit failed.
  for (const char* screen : {"MainSettingsState", "AudioSettingsState", "HelpState",
                             "WordListsSettingsState", "EasterEggState"}) {
    Show(screen);
    EXPECT_FALSE(app.IsShown("publisherLogo")) << screen;
    Show("MainState");
    EXPECT_TRUE(app.IsShown("publisherLogo")) << screen;
  }
}

TEST_F(SplashTest, TheMakersLogoHidesOnlyForThePublishersBuild) {
  StartToMain();
  app.Step();
  EXPECT_TRUE(app.IsShown("makerLogo"));
  // Some other publisher name leaves the logo visible, so having a name stored is not enough to
  // hide it.
  app.memoryPrefs.SetString("Publisher", "Someone else");
  app.Step();
  EXPECT_TRUE(app.IsShown("makerLogo"));
  app.memoryPrefs.SetString("Publisher", "Pellacorn");
  // The preference changes while the app is running, and one step is enough for the logo to follow
  // it.
  app.Step();
  EXPECT_FALSE(app.IsShown("makerLogo"));
}

}  // namespace
}  // namespace hg
