// The menu's navigation graph as a table (every back, main, hold and category control, and the
// platform back key), the settings hubs' own behaviour, and a walk from the splash through every
// screen and back.
#include "MenuFixture.h"
#include "model/ChosenWords.h"
#include "settings/MainSettingsState.h"

namespace hg {
namespace {

// What the player does to leave a screen. Tap and Hold need a control, while BackKey acts on
// whichever screen is current.
enum class Act { Tap, Hold, BackKey };

// One edge of the graph. The screens are given by state name, as Current() returns it, and control
// is empty for the back key.
struct Move {
  const char* from;
  Act act;
  const char* control;
  const char* to;
};

// Labels a failed row, for example "MainState: tap settingsButton -> MainSettingsState". A
// back-key row has no control to add and reads "HelpState: back key -> MainSettingsState".
std::string Describe(const Move& m) {
  const char* how = m.act == Act::Tap ? "tap " : m.act == Act::Hold ? "hold " : "back key";
  return std::string(m.from) + ": " + how + m.control + " -> " + m.to;
}

// Rows do not depend on each other, since the test goes to the starting screen anew for each. That
// also lets rows start on screens that no row leads to, such as the Deluxe options and the
// community list view. A new screen needs its back, key and main rows here.
const Move kGraph[] = {
    {"MainState", Act::Tap, "settingsButton", "MainSettingsState"},
    {"MainState", Act::Hold, "difficultyButton", "DifficultySettingsState"},
    {"MainState", Act::Hold, "gameTimerButton", "TimersSettingsState"},
    {"MainState", Act::Hold, "logoImage", "EasterEggState"},
    {"MainSettingsState", Act::Tap, "backButton", "MainState"},
    {"MainSettingsState", Act::BackKey, "", "MainState"},
    {"MainSettingsState", Act::Tap, "helpButton", "HelpState"},
    {"MainSettingsState", Act::Tap, "audioEditButton", "AudioSettingsState"},
    {"MainSettingsState", Act::Tap, "timersEditButton", "TimersSettingsState"},
    {"MainSettingsState", Act::Tap, "wordListsEditButton", "WordListsSettingsState"},
    {"MainSettingsState", Act::Tap, "otherEditButton", "OtherSettingsState"},
    {"HelpState", Act::Tap, "backButton", "MainSettingsState"},
    {"HelpState", Act::BackKey, "", "MainSettingsState"},
    {"HelpState", Act::Tap, "mainButton", "MainState"},
    {"AudioSettingsState", Act::Tap, "backButton", "MainSettingsState"},
    {"AudioSettingsState", Act::BackKey, "", "MainSettingsState"},
    {"AudioSettingsState", Act::Tap, "mainButton", "MainState"},
    {"TimersSettingsState", Act::Tap, "backButton", "MainSettingsState"},
    {"TimersSettingsState", Act::BackKey, "", "MainSettingsState"},
    {"TimersSettingsState", Act::Tap, "mainButton", "MainState"},
    {"WordListsSettingsState", Act::Tap, "backButton", "MainSettingsState"},
    {"WordListsSettingsState", Act::Tap, "mainButton", "MainState"},
    {"OtherSettingsState", Act::Tap, "backButton", "MainSettingsState"},
    {"OtherSettingsState", Act::BackKey, "", "MainSettingsState"},
    {"OtherSettingsState", Act::Tap, "mainButton", "MainState"},
    {"OtherSettingsState", Act::Tap, "difficultyButton", "DifficultySettingsState"},
    {"OtherSettingsState", Act::Tap, "mayorChoiceButton", "MayorChoiceSettingsState"},
    {"OtherSettingsState", Act::Tap, "randomSayingsButton", "RandomSayingsSettingsState"},
    {"OtherSettingsState", Act::Tap, "languageButton", "LanguageSettingsState"},
    {"DifficultySettingsState", Act::Tap, "backButton", "OtherSettingsState"},
    {"DifficultySettingsState", Act::BackKey, "", "OtherSettingsState"},
    {"DifficultySettingsState", Act::Tap, "mainButton", "MainState"},
    {"DifficultySettingsState", Act::Tap, "wordListsButton", "WordListsSettingsState"},
    {"MayorChoiceSettingsState", Act::Tap, "backButton", "OtherSettingsState"},
    {"MayorChoiceSettingsState", Act::BackKey, "", "OtherSettingsState"},
    {"MayorChoiceSettingsState", Act::Tap, "mainButton", "MainState"},
    {"RandomSayingsSettingsState", Act::Tap, "backButton", "OtherSettingsState"},
    {"RandomSayingsSettingsState", Act::BackKey, "", "OtherSettingsState"},
    {"RandomSayingsSettingsState", Act::Tap, "mainButton", "MainState"},
    {"DeluxeOptionsSettingsState", Act::Tap, "backButton", "OtherSettingsState"},
    {"DeluxeOptionsSettingsState", Act::BackKey, "", "OtherSettingsState"},
    {"DeluxeOptionsSettingsState", Act::Tap, "mainButton", "MainState"},
    {"LanguageSettingsState", Act::Tap, "backButton", "OtherSettingsState"},
    {"LanguageSettingsState", Act::BackKey, "", "OtherSettingsState"},
    {"LanguageSettingsState", Act::Tap, "mainButton", "MainState"},
    {"WordListsSettingsState", Act::BackKey, "", "MainSettingsState"},
    {"WordListsSettingsState", Act::Tap, "builtinListsButton", "BuiltinListsSettingsState"},
    {"WordListsSettingsState", Act::Tap, "customListsButton", "CustomListsSettingsState"},
    {"WordListsSettingsState", Act::Tap, "communityListsButton", "CommunityListsSettingsState"},
    {"BuiltinListsSettingsState", Act::Tap, "backButton", "WordListsSettingsState"},
    {"BuiltinListsSettingsState", Act::BackKey, "", "WordListsSettingsState"},
    {"BuiltinListsSettingsState", Act::Tap, "mainButton", "MainState"},
    {"CustomListsSettingsState", Act::Tap, "backButton", "WordListsSettingsState"},
    {"CustomListsSettingsState", Act::BackKey, "", "WordListsSettingsState"},
    {"CustomListsSettingsState", Act::Tap, "mainButton", "MainState"},
    {"CustomListsSettingsState", Act::Tap, "newButton", "EditCustomListSettingsState"},
    // The editor has no main button; untouched, it leaves at once.
    {"EditCustomListSettingsState", Act::Tap, "backButton", "CustomListsSettingsState"},
    {"EditCustomListSettingsState", Act::BackKey, "", "CustomListsSettingsState"},
    {"CommunityListsSettingsState", Act::Tap, "backButton", "WordListsSettingsState"},
    {"CommunityListsSettingsState", Act::BackKey, "", "WordListsSettingsState"},
    {"CommunityListsSettingsState", Act::Tap, "mainButton", "MainState"},
    {"CommunityListsSettingsState", Act::Tap, "filterButton", "CommunityListsFilterSettingsState"},
    // The filter and the list view lie over the catalogue, without back or main buttons; they
    // close back to it.
    {"CommunityListsFilterSettingsState", Act::Tap, "applyButton", "CommunityListsSettingsState"},
    {"CommunityListsFilterSettingsState", Act::BackKey, "", "CommunityListsSettingsState"},
    {"CommunityListViewSettingsState", Act::Tap, "closeButton", "CommunityListsSettingsState"},
    {"CommunityListViewSettingsState", Act::BackKey, "", "CommunityListsSettingsState"},
    {"EasterEggState", Act::BackKey, "", "MainState"},
    {"EasterEggState", Act::Tap, "closeButton", "MainState"},
};

// The screens that lie over the community catalogue rather than replacing it.
bool IsOverlay(const std::string& state) {
  // Decides both how Reach opens a screen and which stack depth is expected after a move, so a new
  // overlay has to be added here.
  return state == "CommunityListsFilterSettingsState" || state == "CommunityListViewSettingsState";
}

struct NavigationTest : MenuTest {
  // Reaches a screen as the app does: an overlay is pushed over the catalogue. A notice the way
  // there raised (the catalogue's request fails without a service) is closed, as a player would:
  // while a message box is open the back key is the box's.
  void Reach(const std::string& state) {
    ResetTo("MainState");
    if (IsOverlay(state)) {
      Show("CommunityListsSettingsState");
      Hushgrove::Instance(app.engine)->fsm->PushState(state);
      app.Step();
    } else {
      Show(state);
    }
    if (app.IsShown("messagePanel")) app.Tap("okButton");
  }
  // Only `state` on the stack.
  void ResetTo(const std::string& state) {
    FiniteStateMachine* fsm = Hushgrove::Instance(app.engine)->fsm;
    while (!fsm->stateStack.empty()) fsm->PopState(false);
    fsm->PushState(state);
    app.Step();
  }
  size_t Depth() { return Hushgrove::Instance(app.engine)->fsm->stateStack.size(); }
  void Do(const Move& m) {
    switch (m.act) {
      case Act::Tap:
        ASSERT_TRUE(app.Tap(m.control)) << Describe(m);
        break;
      case Act::Hold:
        ASSERT_TRUE(app.Hold(m.control, 1.2f)) << Describe(m);
        break;
      case Act::BackKey:
        PressBack();
        break;
    }
  }
};

TEST_F(NavigationTest, EveryControlOfTheGraphGoesWhereTheTableSays) {
  StartToMain();
  for (const Move& m : kGraph) {
    Reach(m.from);
    // Fatal, because acting on the wrong screen would say nothing about the row.
    ASSERT_EQ(Current(), m.from);
    Do(m);
    EXPECT_EQ(Current(), m.to) << Describe(m);
    // A move replaces the screen; only an overlay stays above the screen it was opened from.
    EXPECT_EQ(Depth(), IsOverlay(m.to) ? 2u : 1u) << Describe(m);
    // Only the current screen's panel takes touches: the one left behind is hidden or inert.
    ResetTo("MainState");
  }
}

TEST_F(NavigationTest, TheEditionOptionsAreOfferedInDeluxeOnly) {
  StartToMain();
  // The menu starts in the Base edition, where the button must be hidden.
  Show("OtherSettingsState");
  EXPECT_FALSE(app.IsShown("deluxeOptionsButton"));
  settings().SetEdition(Edition::Deluxe);
  // Leaves the screen and enters it again, so the button is judged on a fresh entry with Deluxe
  // already set.
  Show("MainState");
  Show("OtherSettingsState");
  ASSERT_TRUE(app.Tap("deluxeOptionsButton"));
  EXPECT_EQ(Current(), "DeluxeOptionsSettingsState");
}

TEST_F(NavigationTest, HoldingTheBackKeyWalksBackOneScreenPerFrameAndStopsAtTheMainScreen) {
  using Names = std::vector<std::string>;
  const struct {
    std::vector<const char*> taps;  // from the main screen
    Names walk;                     // the current screen after each frame with the key held
  } cases[] = {
      {{"settingsButton", "otherEditButton", "mayorChoiceButton"},
       {"OtherSettingsState", "MainSettingsState", "MainState", "MainState", "MainState"}},
      {{"settingsButton", "otherEditButton", "languageButton"},
       {"OtherSettingsState", "MainSettingsState", "MainState", "MainState"}},
      {{"settingsButton", "wordListsEditButton", "customListsButton", "newButton"},
       {"CustomListsSettingsState", "WordListsSettingsState", "MainSettingsState", "MainState",
        "MainState"}},
      {{"settingsButton", "wordListsEditButton", "communityListsButton", "filterButton"},
       {"CommunityListsSettingsState", "WordListsSettingsState", "MainSettingsState", "MainState",
        "MainState"}},
  };
  StartToMain();
  for (const auto& c : cases) {
    for (const char* control : c.taps) {
      ASSERT_TRUE(app.Tap(control)) << control;
      if (app.IsShown("messagePanel")) app.Tap("okButton");  // a notice on the way, closed
    }
    app.keys.SetDown(Key::Back, true);
    Names seen;
    for (size_t frame = 0; frame < c.walk.size(); ++frame) {
      app.Step();
      seen.push_back(Current());
    }
    app.keys.SetDown(Key::Back, false);
    app.Step();
    EXPECT_EQ(seen, c.walk) << c.taps.back();
    // Nothing left behind under the main screen.
    EXPECT_EQ(Hushgrove::Instance(app.engine)->fsm->stateStack.size(), 1u) << c.taps.back();
  }
}

// A browser's Back on the main screen goes to the page before the app; a press that walked back
// from another screen ends on the main screen, and Back on the player-count stepper closes it.
TEST_F(NavigationTest, ANewBackPressOnTheMainScreenLeavesTheApp) {
  StartToMain();
  ASSERT_TRUE(app.Tap("settingsButton"));
  // The first frame goes from the settings to the main screen. In the other two the key is still
  // down there, and the same press must not also leave the app.
  PressBack(3);
  EXPECT_EQ(Current(), "MainState");
  EXPECT_FALSE(app.device.quitRequested) << "the press began on the settings";

  // The stepper is part of the main screen and not a state of its own, so Back has to close it
  // before it can mean leaving.
  app.Hold("playerCountButton", 1.2f);
  ASSERT_TRUE(app.IsShown("playerCountControls"));
  PressBack();
  EXPECT_FALSE(app.IsShown("playerCountControls"));
  EXPECT_FALSE(app.device.quitRequested);

  // A new press with nothing open on the main screen is the one that asks to quit.
  PressBack();
  EXPECT_TRUE(app.device.quitRequested);
}

// Back leads to the screen's fixed parent, not to where the player came from: a timers screen
// opened from the main screen goes back to the settings hub.
TEST_F(NavigationTest, AShortcutScreenStillGoesBackAlongTheGraph) {
  StartToMain();
  app.Hold("gameTimerButton", 1.2f);
  app.Tap("backButton");
  EXPECT_EQ(Current(), "MainSettingsState");
  // The first half ended on the settings hub, and the second shortcut starts from the main screen.
  Show("MainState");
  app.Hold("difficultyButton", 1.2f);
  app.Tap("backButton");
  EXPECT_EQ(Current(), "OtherSettingsState");
}

TEST_F(NavigationTest, LeavingTheHubLeavesItsPanelInPlaceInvisibleAndInert) {
  StartToMain();
  app.Tap("settingsButton");
  // The pointer stays usable throughout, because the panel is hidden by its alpha and not removed.
  Element* hub = app.Find("settingsPanel");
  EXPECT_EQ(hub->alpha(), 1.0f);
  app.Tap("audioEditButton");
  // Still active although invisible, so the alpha alone cannot show that touches are off; the two
  // controls below are checked for that.
  EXPECT_TRUE(hub->active());
  EXPECT_EQ(hub->alpha(), 0.0f);
  EXPECT_FALSE(app.Find("audioEditButton")->AcceptsInput());
  EXPECT_FALSE(app.Find("learnMore")->interactable());
  app.Tap("backButton");
  EXPECT_EQ(Current(), "MainSettingsState");
  EXPECT_EQ(hub->alpha(), 1.0f);
  // Coming back restores input as well as the look; a visible hub with dead buttons would fail
  // here.
  EXPECT_TRUE(app.Find("audioEditButton")->AcceptsInput());
}

// The link opens the app's own help page (staged from content/help/ on the app's origin, so it
// is there offline too), at the address the deployment gives.
TEST_F(NavigationTest, LearnMoreOpensTheAppsOwnHelpPage) {
  StartToMain();
  app.Tap("settingsButton");
  // Polish has a page of its own; German has none in this table and shares the default with
  // English.
  const struct {
    const char* languageCode;
    std::string expected;
  } cases[] = {
      {"en", app.context.deployment().learnMoreUrl},
      {"pl", app.context.deployment().learnMorePlUrl},
      {"de", app.context.deployment().learnMoreUrl},
  };
  for (const auto& c : cases) {
    // Set directly in the settings with the hub already open, so the address has to be chosen at
    // the moment of the tap.
    settings().languageCode = c.languageCode;
    ASSERT_TRUE(app.Tap("learnMoreButton"));
    // Fatal, because reading the last element of an empty vector is undefined.
    ASSERT_FALSE(app.device.openedUrls.empty());
    const std::string url = app.device.openedUrls.back();
    EXPECT_EQ(url, c.expected) << c.languageCode;
    // A path on the app's origin: help/<locale>.html, made from that locale's help text.
    ASSERT_EQ(url.rfind("help/", 0), 0u) << url;
    // "help/" and ".html" take five characters each, so more than ten leaves at least one for the
    // locale. It also keeps the subtraction below from going under zero.
    ASSERT_GT(url.size(), 10u);
    ASSERT_EQ(url.substr(url.size() - 5), ".html") << url;
    std::string text;
    // Swaps the ending to find the source text: help/en.html becomes help/en.txt, which must exist
    // in the app's content.
    EXPECT_TRUE(app.files.ReadContent(url.substr(0, url.size() - 5) + ".txt", &text)) << url;
  }
}

TEST_F(NavigationTest, EditionChangesAreConfirmedAndRetintTheButtons) {
  StartToMain();
  app.Tap("settingsButton");
  // Looks the button up on every call, so it reads the current tint: 1 for the edition in use,
  // 0.33 for the others.
  auto alpha = [this](const char* button) { return app.Find(button)->color().a; };
  EXPECT_EQ(alpha("baseEditionButton"), 1.0f);
  EXPECT_EQ(alpha("deluxeEditionButton"), 0.33f);

  app.Tap("baseEditionButton");  // already set: nothing to ask
  EXPECT_FALSE(app.IsShown("messagePanel"));
  app.Tap("deluxeEditionButton");
  EXPECT_TRUE(app.IsShown("messagePanel"));
  EXPECT_EQ(app.Find("message")->textKey(), "change_edition_message");
  app.Tap("cancelButton");
  EXPECT_FALSE(app.IsShown("messagePanel"));
  // Until the question is answered with OK the edition must not change, and Cancel drops the
  // request.
  EXPECT_EQ(settings().edition, Edition::Base);

  // The cancelled question is gone, so the change has to be asked for again.
  app.Tap("deluxeEditionButton");
  app.Tap("okButton");
  EXPECT_FALSE(app.IsShown("messagePanel"));
  EXPECT_EQ(settings().edition, Edition::Deluxe);
  EXPECT_EQ(alpha("deluxeEditionButton"), 1.0f);
  EXPECT_EQ(alpha("baseEditionButton"), 0.33f);
  EXPECT_EQ(app.Find("logoImage")->sprite(), "images/logos/deluxe.svg");

  // None of the hub's three buttons stands for this edition, so all of them must be dim. It is set
  // directly, which asks no question and still has to retint them.
  settings().SetEdition(Edition::Pellacorn);
  for (const char* b : {"classicEditionButton", "baseEditionButton", "deluxeEditionButton"})
    EXPECT_EQ(alpha(b), 0.33f) << b;
}

TEST_F(NavigationTest, ResettingTheChosenWordsAsksFirst) {
  StartToMain();
  app.context.records.chosenWords.AddWord("otter");
  Show("OtherSettingsState");
  app.Tap("resetChosenButton");
  EXPECT_EQ(app.Find("message")->textKey(), "ConfirmResetChosen");
  app.Tap("cancelButton");
  EXPECT_TRUE(app.context.records.chosenWords.Contains("otter"));
  app.Tap("resetChosenButton");
  app.Tap("okButton");
  EXPECT_FALSE(app.context.records.chosenWords.Contains("otter"));
  EXPECT_FALSE(app.IsShown("messagePanel"));
}

// While a message box is open the back key (Escape, the browser's back) is the box's: it works the
// cancel button where the box has one and otherwise leaves the box for a tap; the screen behind
// never takes the step.
TEST_F(NavigationTest, TheBackKeyClosesAMessageBoxLikeItsCancelAndNeverReachesTheScreenBehind) {
  struct Case {
    const char* screen;
    const char* opener;
    const char* key;
    bool closes;
  };
  const Case cases[] = {
      {"OtherSettingsState", "resetChosenButton", "ConfirmResetChosen", true},
      {"MainSettingsState", "deluxeEditionButton", "change_edition_message", true},
      // A notice: OK only closes it (the catalogue's request fails without a service).
      {"CommunityListsSettingsState", nullptr, "community_request_failed", true},
      {"MainState", "playButton", "VolumeNotification", false},  // OK alone goes on to the game
  };
  app.device.volume = 0;
  StartToMain();
  app.context.records.chosenWords.AddWord("otter");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Show(c.screen);
    if (c.opener) app.Tap(c.opener);
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("messagePanel"); }, 5));
    ASSERT_EQ(app.Find("message")->textKey(), c.key);
    PressBack(3);  // held for a few frames, as a key is
    EXPECT_EQ(app.IsShown("messagePanel"), !c.closes);
    EXPECT_EQ(Current(), c.screen);
    if (!c.closes) {
      PressBack();  // a second press neither
      EXPECT_TRUE(app.IsShown("messagePanel"));
      EXPECT_EQ(app.engine.activeScene(), "Main");
      app.Tap("okButton");
      EXPECT_FALSE(app.IsShown("messagePanel"));
    }
  }
  EXPECT_TRUE(app.context.records.chosenWords.Contains("otter"));
  EXPECT_EQ(settings().edition, Edition::Base);
  EXPECT_FALSE(app.device.quitRequested);  // Back on the main screen would have left the app
}

TEST_F(NavigationTest, FromTheSplashEveryScreenIsReachedByTapsAndLeftAgain) {
  StartToMain();
  // Deluxe is needed for the path over deluxeOptionsButton, which the other settings screen hides
  // in the Base edition.
  settings().SetEdition(Edition::Deluxe);
  // Each path starts on the main screen; its last screen is left with the main button.
  const std::vector<std::vector<const char*>> paths = {
      {"settingsButton", "helpButton"},
      {"settingsButton", "audioEditButton"},
      {"settingsButton", "timersEditButton"},
      {"settingsButton", "wordListsEditButton", "builtinListsButton", "backButton",
       "customListsButton", "backButton", "communityListsButton", "backButton", "mainButton"},
      {"settingsButton", "otherEditButton", "difficultyButton", "wordListsButton"},
      {"settingsButton", "otherEditButton", "mayorChoiceButton"},
      {"settingsButton", "otherEditButton", "randomSayingsButton"},
      {"settingsButton", "otherEditButton", "deluxeOptionsButton"},
      {"settingsButton", "otherEditButton", "languageButton"},
  };
  for (const auto& path : paths) {
    // Each control must be tappable on the screen the one before it led to, so a break in the
    // middle of a path is reported by its own name.
    for (const char* control : path) ASSERT_TRUE(app.Tap(control)) << control;
    // The word-list path already ends with mainButton, so it is on the main screen here and must
    // not tap it again.
    if (Current() != "MainState") ASSERT_TRUE(app.Tap("mainButton")) << path.back();
    EXPECT_EQ(Current(), "MainState") << path.back();
    // The state's name alone does not show that its panel is visible again, so that is checked
    // separately.
    EXPECT_TRUE(app.IsShown("mainPanel"));
  }
}

// Runs the same visit twice, with the menu scene rebuilt in between. Screens left over from the
// first scene would show up as a second copy in the search.
TEST_F(NavigationTest, TheWordListScreensLiveAmongTheMenuScreensAndLeaveWithTheScene) {
  StartToMain();
  for (int start = 0; start < 2; ++start) {
    if (start) Restart();  // the menu scene is built again, as after a game
    // One copy of the screens, placed with the menu's own screens.
    EXPECT_EQ(app.ui().root()->FindAll("wordListsSettingsPanel").size(), 1u);
    // Searched from the "screens" element down, so a panel placed elsewhere in the tree is not
    // found.
    EXPECT_NE(app.Find("screens")->Find("builtinListsSettingsPanel"), nullptr);
    // Set anew in each round. With the custom lists cleared too, Animals is the only enabled list,
    // which is the condition for the refusal below.
    settings().enabledBuiltinLists = {"Animals"};
    settings().enabledCustomLists.clear();
    ASSERT_TRUE(app.Tap("settingsButton"));
    ASSERT_TRUE(app.Tap("wordListsEditButton"));
    ASSERT_TRUE(app.Tap("builtinListsButton"));
    // Many rows share one label name, so the search goes by the text. Labels on hidden screens are
    // skipped, and the tap goes to the row around the label.
    Element* animals = nullptr;
    for (Element* label : app.ui().root()->FindAll("listNameText"))
      if (label->ActiveInHierarchy() && label->text() == "Animals") animals = label->parent();
    // Fatal, because the tap needs a row; null means that no visible label reads Animals.
    ASSERT_NE(animals, nullptr);
    // The last enabled list is kept, and the menu's one message panel says so.
    ASSERT_TRUE(app.Tap(animals));
    EXPECT_TRUE(app.IsShown("messagePanel"));
    EXPECT_EQ(app.Find("message")->textKey(), "word_list_minimum");
    // The message is answered before moving on, and only then is the main button tapped.
    ASSERT_TRUE(app.Tap("okButton"));
    EXPECT_FALSE(app.IsShown("messagePanel"));
    ASSERT_TRUE(app.Tap("mainButton"));
  }
}

// The hub shows the edition choice for English only.
struct GermanNavigationTest : MenuTest {
  // The app is built by the base constructor, so the locale has to be passed to it here; a later
  // change would miss the start.
  GermanNavigationTest() : MenuTest(HeadlessOptions{.locale = "de"}) {}
};

TEST_F(GermanNavigationTest, TheHubHasNoEditionRowAndItsListStartsAtTheTop) {
  StartToMain();
  app.Tap("settingsButton");
  EXPECT_FALSE(app.IsShown("editionsRow"));
  // Hiding the row is not enough: the list also needs its other class to move up into the space.
  EXPECT_EQ(app.Find("settingsCategories")->cssClass(), MainSettingsState::kCategoriesClass);
}

TEST_F(NavigationTest, TheEnglishHubShowsTheEditionRowAboveItsList) {
  StartToMain();
  app.Tap("settingsButton");
  EXPECT_TRUE(app.IsShown("editionsRow"));
  // The counterpart of the German case: with the row shown, the list gets the class that places it
  // below.
  EXPECT_EQ(app.Find("settingsCategories")->cssClass(),
            MainSettingsState::kCategoriesBelowEditionsClass);
}

}  // namespace
}  // namespace hg
