// The main screen as a table uses it: cards, presets and the player count kept in step, the
// validity rule on Play, difficulty, timer and speed words, and starting a game.
#include <algorithm>

#include "MenuFixture.h"
#include "app/Hushgrove.h"
#include "model/Session.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "presentation/DifficultyColors.h"

namespace hg {
namespace {

// Stored settings for the next start of the menu.
void Store(Preferences& prefs, Edition edition, int players, std::vector<int> selected = {}) {
  Settings s;
  s.languageCode = "en";
  s.edition = edition;
  s.playerCount = players;
  s.selectedRoles = std::move(selected);
  s.enabledBuiltinLists = {"Animals", "Food", "Places", "Things"};
  Settings::Save(prefs, s);
}

// The cast turns the library's signed difference type into int, so the result compares directly
// with plain literals.
int Count(const std::vector<Role>& roles, Role r) {
  return static_cast<int>(std::count(roles.begin(), roles.end(), r));
}

using MainScreenTest = MenuTest;

// Nothing is stored beforehand, so the checks describe the defaults: Base edition, four players,
// Easy, with speed words off.
TEST_F(MainScreenTest, FirstStartShowsTheBasePresetForFourWithAscendingPositions) {
  StartToMain();
  // Fatal on mismatch, because the positions checked below have no meaning with another set of
  // cards.
  ASSERT_EQ(main()->roleButtons.size(), 14u);  // the Base edition's cards
  EXPECT_EQ(SelectedCards(), (std::vector<Role>{Role::Werewolf, Role::Seer, Role::MaleVillager,
                                                Role::FemaleVillager}));
  // Positions in the edition's card row rather than role values: 0 is the Werewolf, 3 the Seer, 10
  // the first male villager and 12 a female villager.
  EXPECT_EQ(settings().selectedRoles, (std::vector<int>{0, 3, 10, 12}));
  EXPECT_TRUE(PlayTappable());
  EXPECT_EQ(Caption("playerCountButtonText"), "main_player_count(4)");
  EXPECT_EQ(Caption("playButtonText"), "main_play(false)");
  EXPECT_FALSE(app.IsShown("speedwordsButton"));
}

// A card tap toggles that card, and the player count then follows the number of selected cards.
// Validity is worked out again after every tap, so the count and Play are checked together.
TEST_F(MainScreenTest, CardTapsSetTheCountAndPlayFollowsTheValidityRule) {
  StartToMain();
  // Werewolf, Seer and both villagers of the preset; add the Fortune Teller: five cards.
  app.Tap(Card(4));
  // The four preset cards plus card 4 make five.
  EXPECT_EQ(settings().playerCount, 5);
  EXPECT_TRUE(PlayTappable());
  // Take away the villagers one by one: with the last one gone, three cards and no villager.
  app.Tap(Card(10));
  // Card 12, the female villager, is still selected and keeps the table valid.
  EXPECT_TRUE(PlayTappable());
  app.Tap(Card(12));
  EXPECT_FALSE(PlayTappable());
  EXPECT_EQ(settings().playerCount, 3);
  EXPECT_EQ(settings().selectedRoles, (std::vector<int>{0, 3, 4}));

  // Steps build on each other: count and valid describe the table after this tap on top of the
  // earlier ones, so reordering the steps changes the expected values.
  struct Step {
    size_t card;
    int count;
    bool valid;
  };
  // From the werewolf and seer pair: a mason breaks it until a villager joins.
  app.Tap(Card(4));  // Fortune Teller off: Werewolf + Seer
  // Traced from {0, 3}: adding Mason 8 gives 3 cards, invalid; villager 11 gives 4, valid;
  // removing 11 gives 3, invalid; removing 8 gives 2, valid; removing the Werewolf leaves 1 and
  // removing the Seer 0, both invalid. Two cards can thus be valid in Base although the count
  // button goes no lower than 4.
  for (const Step s : {Step{8, 3, false}, Step{11, 4, true}, Step{11, 3, false}, Step{8, 2, true},
                       Step{0, 1, false}, Step{3, 0, false}}) {
    app.Tap(Card(s.card));
    EXPECT_EQ(settings().playerCount, s.count) << s.card;
    EXPECT_EQ(PlayTappable(), s.valid) << s.card;
  }
  // Tap reports false when the button does not take the touch, so an empty table cannot start a
  // game.
  EXPECT_FALSE(app.Tap("playButton"));
}

// A grey Play says why under it: the first thing the validity rule finds missing.
TEST_F(MainScreenTest, ADisabledPlaySaysWhatTheCardsLack) {
  StartToMain();
  EXPECT_FALSE(app.IsShown("playReasonText"));
  const struct {
    size_t card;
    const char* reason;  // the choice shown, or null when Play can be tapped
  } steps[] = {
      {0, "werewolf"},     // Werewolf off: Seer and the villagers
      {0, nullptr},        // back on
      {3, "seerfortune"},  // Seer off; this edition has a Fortune Teller too
      {4, nullptr},        // the Fortune Teller sees instead
      {10, nullptr},       // villagers off: Werewolf and Fortune Teller are enough for two
      {12, nullptr},       //
      {8, "villager"},     // a Mason makes three cards
      {8, nullptr},        //
      {4, "seerfortune"},  //
      {0, "cards"},        // no card at all
  };
  for (const auto& s : steps) {
    app.Tap(Card(s.card));
    SCOPED_TRACE(s.card);
    EXPECT_EQ(PlayTappable(), s.reason == nullptr);
    EXPECT_EQ(app.IsShown("playReasonText"), s.reason != nullptr);
    if (s.reason)
      EXPECT_EQ(Caption("playReasonText"), std::string("main_play_needs(") + s.reason + ")");
  }
  // A preset makes the selection valid again and the line goes.
  app.Tap("playerCountButton");
  EXPECT_TRUE(PlayTappable());
  EXPECT_FALSE(app.IsShown("playReasonText"));
}

TEST_F(MainScreenTest, SelectingEveryBaseCardWrapsTheCountPastTen) {
  StartToMain();
  // The check before the tap matters: tapping one of the four preset cards would switch it off
  // again.
  for (size_t i = 0; i < main()->roleButtons.size(); ++i)
    if (!main()->roleButtons[i]->IsSelected()) app.Tap(Card(i));
  // The selection keeps all fourteen positions even though the count below does not match its
  // length.
  EXPECT_EQ(settings().selectedRoles.size(), 14u);
  EXPECT_EQ(settings().playerCount, 4);  // 14 read as 4 players
}

TEST_F(MainScreenTest, PlayerCountButtonCyclesThroughTheEditionsRangeAndAppliesPresets) {
  struct Case {
    Edition edition;
    int start;
    std::vector<int> counts;
  };
  for (const Case& c :
       {Case{Edition::Base, 4, {5, 6, 7, 8, 9, 10, 4}}, Case{Edition::Classic, 10, {11, 4}},
        Case{Edition::Deluxe, 19, {20, 2, 3}}}) {
    Store(app.memoryPrefs, c.edition, c.start);
    Restart();
    for (int expected : c.counts) {
      app.Tap("playerCountButton");
      EXPECT_EQ(settings().playerCount, expected) << EditionName(c.edition);
      EXPECT_EQ(static_cast<int>(SelectedCards().size()), expected);
      EXPECT_TRUE(PlayTappable());
    }
  }
}

TEST_F(MainScreenTest, HoldingTheCountShowsPlusAndMinusWhichStopAtTheLimits) {
  Store(app.memoryPrefs, Edition::Deluxe, 3);
  StartToMain();
  EXPECT_FALSE(app.IsShown("playerCountControls"));
  app.Hold("playerCountButton", 1.2f);
  EXPECT_TRUE(app.IsShown("playerCountControls"));
  EXPECT_FALSE(app.IsShown("mainControls"));
  EXPECT_EQ(settings().playerCount, 3);  // the hold hid the button, so no click followed
  EXPECT_EQ(Caption("playerCountControlsText"), "main_player_count(3)");
  app.Tap("subtractPlayerButton");
  app.Tap("subtractPlayerButton");  // 2 is Deluxe's minimum
  EXPECT_EQ(settings().playerCount, 2);
  EXPECT_EQ(Caption("playerCountControlsText"), "main_player_count(2)");
  for (int i = 0; i < 20; ++i) app.Tap("addPlayerButton");
  EXPECT_EQ(settings().playerCount, 20);
  EXPECT_EQ(SelectedCards().size(), 20u);
  app.Tap("confirmButton");
  EXPECT_TRUE(app.IsShown("mainControls"));
  EXPECT_FALSE(app.IsShown("playerCountControls"));
  EXPECT_EQ(Caption("playerCountButtonText"), "main_player_count(20)");
}

TEST_F(MainScreenTest, PlusAndMinusStopWhereTheCountButtonWraps) {
  struct Case {
    Edition edition;
    int min, max;
  };
  for (const Case& c :
       {Case{Edition::Base, 4, 10}, Case{Edition::Classic, 4, 11}, Case{Edition::Deluxe, 2, 20}}) {
    Store(app.memoryPrefs, c.edition, c.min + 1);
    Restart();
    app.Hold("playerCountButton", 1.2f);
    for (int i = 0; i < 3; ++i) app.Tap("subtractPlayerButton");
    EXPECT_EQ(settings().playerCount, c.min) << EditionName(c.edition);
    for (int i = 0; i < 25; ++i) app.Tap("addPlayerButton");
    EXPECT_EQ(settings().playerCount, c.max) << EditionName(c.edition);
    app.Tap("confirmButton");
    app.Tap("playerCountButton");
    EXPECT_EQ(settings().playerCount, c.min) << EditionName(c.edition);
  }
}

// The − and + beside the count: one step a tap, on the main controls themselves, with the
// edition's preset applied, and not available at the edition's limits.
TEST_F(MainScreenTest, TheCountsOwnMinusAndPlusStepByOneUpToTheLimits) {
  struct Case {
    Edition edition;
    int min, max;
  };
  for (const Case& c :
       {Case{Edition::Base, 4, 10}, Case{Edition::Classic, 4, 11}, Case{Edition::Deluxe, 2, 20}}) {
    Store(app.memoryPrefs, c.edition, c.min + 2);
    Restart();
    ASSERT_TRUE(app.IsShown("playerCountSubtractButton"));
    ASSERT_TRUE(app.Tap("playerCountSubtractButton"));
    EXPECT_EQ(settings().playerCount, c.min + 1) << EditionName(c.edition);
    EXPECT_EQ(Caption("playerCountButtonText"),
              "main_player_count(" + std::to_string(c.min + 1) + ")");
    EXPECT_EQ(static_cast<int>(SelectedCards().size()), c.min + 1) << "the preset for the count";
    EXPECT_TRUE(app.IsShown("mainControls"));
    ASSERT_TRUE(app.Tap("playerCountSubtractButton"));
    EXPECT_EQ(settings().playerCount, c.min);
    EXPECT_FALSE(app.Find("playerCountSubtractButton")->interactable()) << EditionName(c.edition);
    EXPECT_FALSE(app.Tap("playerCountSubtractButton"));
    EXPECT_EQ(settings().playerCount, c.min);
    for (int n = c.min + 1; n <= c.max; ++n) {
      ASSERT_TRUE(app.Tap("playerCountAddButton")) << n;
      EXPECT_EQ(settings().playerCount, n);
    }
    EXPECT_FALSE(app.Find("playerCountAddButton")->interactable()) << EditionName(c.edition);
    EXPECT_TRUE(app.Find("playerCountSubtractButton")->interactable());
  }
}

TEST_F(MainScreenTest, ShortHoldOfTheCountIsATap) {
  StartToMain();
  // Half a second is below the time that opens the stepper.
  app.Hold("playerCountButton", 0.5f);
  app.Tap("playerCountButton");
  EXPECT_FALSE(app.IsShown("playerCountControls"));
  EXPECT_EQ(settings().playerCount, 5);
}

TEST_F(MainScreenTest, WithoutAPresetPlusAndMinusChangeOnlyTheCount) {
  auto content = GameContent::Load(app.files);
  content->presets[Index(Edition::Base)].resize(1);  // only the preset for four
  app.context.records.SetContent(std::move(content));
  StartToMain();
  app.Hold("playerCountButton", 1.2f);
  app.Tap("addPlayerButton");
  EXPECT_EQ(settings().playerCount, 5);
  EXPECT_EQ(SelectedCards().size(), 4u);
  EXPECT_TRUE(PlayTappable());  // the four cards are still a valid table
  app.Tap("confirmButton");
  // Masons and the Thing join, the villagers leave: five cards without a villager.
  for (size_t card : {8, 9, 7, 10, 12}) app.Tap(Card(card));
  EXPECT_EQ(settings().playerCount, 5);
  EXPECT_FALSE(PlayTappable());
  app.Hold("playerCountButton", 1.2f);
  app.Tap("addPlayerButton");
  EXPECT_EQ(settings().playerCount, 6);
  EXPECT_EQ(SelectedCards().size(), 5u);
  EXPECT_FALSE(PlayTappable());
  app.Tap("subtractPlayerButton");
  app.Tap("subtractPlayerButton");  // four has a preset again
  EXPECT_EQ(SelectedCards(), (std::vector<Role>{Role::Werewolf, Role::Seer, Role::MaleVillager,
                                                Role::FemaleVillager}));
  EXPECT_TRUE(PlayTappable());
}

TEST_F(MainScreenTest, TheStoredSelectionComesBackAndDecidesPlay) {
  // Three stored cards without a villager, and the count says three: no preset replaces them.
  Store(app.memoryPrefs, Edition::Base, 3, {0, 3, 8});
  StartToMain();
  EXPECT_EQ(SelectedCards(), (std::vector<Role>{Role::Werewolf, Role::Seer, Role::Mason}));
  EXPECT_FALSE(PlayTappable());
  // A stored selection whose length differs from the count gets the count's preset.
  Store(app.memoryPrefs, Edition::Base, 5, {0, 3});
  Restart();
  EXPECT_EQ(SelectedCards().size(), 5u);
  EXPECT_TRUE(PlayTappable());
}

TEST_F(MainScreenTest, SwitchingFromDeluxeToBaseRebuildsClampsAndHidesSpeedWords) {
  Store(app.memoryPrefs, Edition::Deluxe, 14);
  StartToMain();
  EXPECT_EQ(main()->roleButtons.size(), 22u);
  EXPECT_TRUE(app.IsShown("speedwordsButton"));
  settings().SetEdition(Edition::Base);
  EXPECT_EQ(main()->roleButtons.size(), 14u);
  EXPECT_EQ(app.Find("contentTransform")->children().size(), 14u);
  EXPECT_EQ(settings().playerCount, 10);
  EXPECT_EQ(SelectedCards().size(), 10u);
  EXPECT_TRUE(PlayTappable());
  EXPECT_FALSE(app.IsShown("speedwordsButton"));
}

TEST_F(MainScreenTest, DifficultyCyclesAndColoursPlayAndSpeedWordsHalveTheDay) {
  Store(app.memoryPrefs, Edition::Deluxe, 4);
  StartToMain();
  struct Case {
    const char* caption;
    Difficulty difficulty;
  };
  for (const Case& c : {Case{"main_difficulty(1)", Difficulty::Medium},
                        Case{"main_difficulty(2)", Difficulty::Hard},
                        Case{"main_difficulty(3)", Difficulty::Ridiculous},
                        Case{"main_difficulty(0)", Difficulty::Easy}}) {
    app.Tap("difficultyButton");
    EXPECT_EQ(Caption("difficultyButtonText"), c.caption);
    EXPECT_EQ(Caption("playDifficultyText"), c.caption)
        << "Play says in words what its colour shows";
    EXPECT_EQ(app.Find("playButton")->color(), DifficultyColor(c.difficulty));
    EXPECT_EQ(app.Find("difficultyMark")->color(), DifficultyColor(c.difficulty))
        << "the mark beside the name too";
  }
  settings().SetGameTimer(5);
  EXPECT_EQ(Caption("gameTimerButtonText"), "main_game_timer(true,5,5,3,false)");
  EXPECT_EQ(app.Find("speedwordsButtonImage")->color().a, MainState::ALPHA);
  app.Tap("speedwordsButton");
  EXPECT_TRUE(settings().SpeedwordsEnabled());
  EXPECT_EQ(app.Find("speedwordsButtonImage")->color().a, 1.0f);
  EXPECT_EQ(Caption("gameTimerButtonText"), "main_game_timer(true,5,2,3,true)");
  // Half of five minutes, as the caption puts the arguments together.
  EXPECT_NE(app.TextOf("gameTimerButtonText").find("2:30"), std::string::npos);
  EXPECT_EQ(Caption("playButtonText"), "main_play(true)");
}

TEST_F(MainScreenTest, TimerTapSwitchesItsFaceAndHoldsOpenTheirScreens) {
  StartToMain();
  // The timer is on by default, so the first tap switches it off and the second one on again.
  app.Tap("gameTimerButton");
  EXPECT_FALSE(settings().gameTimerEnabled);
  EXPECT_EQ(app.Find("gameTimerButton")->sprite(), "images/ui/timer_off.svg");
  EXPECT_EQ(app.Find("gameTimerButton")->color(), (Color{1, 1, 1, MainState::ALPHA}));
  // Switching off keeps the four minutes in the caption's arguments; only the flag in front
  // changes.
  EXPECT_EQ(Caption("gameTimerButtonText"), "main_game_timer(false,4,4,0,false)");
  app.Tap("gameTimerButton");
  EXPECT_EQ(app.Find("gameTimerButton")->sprite(), "images/ui/timer_on.svg");
  EXPECT_EQ(app.Find("gameTimerButton")->color(), (Color{1, 1, 1, 1}));

  app.Hold("gameTimerButton", 1.2f);
  EXPECT_EQ(Current(), "TimersSettingsState");
  EXPECT_TRUE(settings().gameTimerEnabled);  // the hold is not also a tap
  // The timers screen has replaced the main screen, so it has to be brought back before the next
  // hold.
  Show("MainState");
  // Remembered because a tap on this button would advance the difficulty, and a hold must not.
  const Difficulty before = settings().difficulty;
  app.Hold("difficultyButton", 1.2f);
  EXPECT_EQ(Current(), "DifficultySettingsState");
  EXPECT_EQ(settings().difficulty, before);
}

TEST_F(MainScreenTest, ComingBackToTheMainScreenStoresTheSettings) {
  StartToMain();
  app.Tap("difficultyButton");
  // The tap changed the settings in memory only; the preference store still has the old value.
  EXPECT_EQ(Stored().difficulty, Difficulty::Easy);
  app.Tap("settingsButton");
  app.Tap("backButton");
  EXPECT_EQ(Current(), "MainState");
  // Returning through the settings screen wrote the change, so Easy has become Medium in the
  // store.
  EXPECT_EQ(Stored().difficulty, Difficulty::Medium);
}

// Starting a game.
struct PlayTest : MenuTest {
  // A failed ASSERT leaves only this helper, not the calling test, and such assertions need a
  // function returning void.
  void PlayToGame() {
    ASSERT_TRUE(app.Tap("playButton"));
    ASSERT_TRUE(app.RunUntil([this] { return app.engine.activeScene() == "Game"; }, 5));
  }
  // Turns the session's card pointers into roles, keeping their order, so that they can be
  // compared with the cards on screen.
  std::vector<Role> SessionRoles() {
    std::vector<Role> roles;
    for (const RoleData* r : session().playerRoles) roles.push_back(r->role);
    return roles;
  }
};

TEST_F(PlayTest, PlayFillsTheSessionAndLoadsTheGameScene) {
  StartToMain();
  app.Tap("difficultyButton");
  ASSERT_TRUE(app.Tap("playButton"));
  EXPECT_TRUE(app.IsShown("loadingPanel"));
  // An empty name means that no state is current: the stack is empty while the loading panel is
  // up.
  EXPECT_EQ(Current(), "");  // the main screen popped itself
  // Shorter than the half-second pause, so the old scene must still be active.
  app.RunFor(0.3f);
  EXPECT_EQ(app.engine.activeScene(), "Main");  // the half-second pause before the load
  ASSERT_TRUE(app.RunUntil([this] { return app.engine.activeScene() == "Game"; }, 5));
  EXPECT_TRUE(session().IsMayorEnabled());
  // Compares pointers: the session refers to the content's own card for this edition.
  EXPECT_EQ(session().mayorRole, app.context.records.content().mayorRoleData[Index(Edition::Base)]);
  EXPECT_EQ(SessionRoles(), (std::vector<Role>{Role::Werewolf, Role::Seer, Role::MaleVillager,
                                               Role::FemaleVillager}));
  EXPECT_EQ(session().difficulty, Difficulty::Medium);
  EXPECT_FALSE(session().wordLists[Index(Difficulty::Medium)].empty());
  // Play stores the settings as well; the difficulty was changed without a return to the main
  // screen in between.
  EXPECT_EQ(Stored().difficulty, Difficulty::Medium);
}

TEST_F(PlayTest, TwoPlayersInDeluxeAlsoGetTheFirstVillagerCard) {
  Store(app.memoryPrefs, Edition::Deluxe, 2);
  StartToMain();
  EXPECT_EQ(SelectedCards(), (std::vector<Role>{Role::Werewolf, Role::Seer}));
  PlayToGame();
  const std::vector<Role> roles = SessionRoles();
  EXPECT_EQ(roles.size(), 3u);
  EXPECT_EQ(Count(roles, Role::Werewolf), 1);
  EXPECT_EQ(Count(roles, Role::Seer), 1);
  ASSERT_EQ(session().villagerRoles.size(), 1u);
  EXPECT_EQ(session().villagerRoles[0],
            app.context.records.content().roles[Index(Edition::Deluxe)][12]);
}

TEST_F(PlayTest, ASilentDeviceIsToldFirstAndTheGameLoadsAfterOk) {
  app.device.volume = 0;
  StartToMain();
  app.Tap("playButton");
  EXPECT_TRUE(app.IsShown("messagePanel"));
  EXPECT_EQ(app.Find("message")->textKey(), "VolumeNotification");
  EXPECT_FALSE(app.IsShown("cancelButton"));
  // Well past the half-second pause, so the load is really waiting for OK and not merely late.
  app.RunFor(2);
  EXPECT_EQ(app.engine.activeScene(), "Main");
  // The main screen has not popped itself yet, unlike after a Play that goes straight through.
  EXPECT_EQ(Current(), "MainState");
  app.Tap("okButton");
  EXPECT_FALSE(app.IsShown("messagePanel"));
  ASSERT_TRUE(app.RunUntil([this] { return app.engine.activeScene() == "Game"; }, 5));
}

// A narration pack that did not arrive is said on the main screen with why; Play asks for it
// again and offers to play without it, and a pack that arrives meanwhile starts the game narrated.
TEST_F(PlayTest, APackThatDidNotArriveIsSaidAndPlayOffersToPlayWithoutIt) {
  struct Case {
    Localization::Failure failure;
    const char* key;
    bool arrives;  // the retry brings the pack before the table chooses
  };
  for (const Case c :
       {Case{Localization::Failure::Offline, "narration_unavailable_offline", false},
        Case{Localization::Failure::ServerError, "narration_unavailable_server", false},
        Case{Localization::Failure::Offline, "narration_unavailable_offline", true}}) {
    app.localization.clipsProgress = 0.3f;
    app.localization.clipsFailure = c.failure;
    app.localization.clipRetries = 0;
    if (app.engine.activeScene() == "Game")
      Restart();
    else
      StartToMain();
    app.Step();
    EXPECT_EQ(Caption("narrationProgressText"), std::string(c.key) + "()");
    ASSERT_TRUE(app.Tap("playButton"));
    EXPECT_EQ(app.localization.clipRetries, 1);
    EXPECT_TRUE(app.IsShown("messagePanel"));
    EXPECT_EQ(app.Find("message")->textKey(), c.key);
    EXPECT_EQ(app.Find("cancelButton")->textKey(), "button_play_without_narration");
    app.RunFor(1);
    EXPECT_EQ(app.engine.activeScene(), "Main");
    if (c.arrives) {
      app.localization.clipsFailure = Localization::Failure::None;
      app.localization.clipsProgress = 1;
    } else {
      ASSERT_TRUE(app.Tap("cancelButton"));
    }
    ASSERT_TRUE(app.RunUntil([this] { return app.engine.activeScene() == "Game"; }, 5));
    EXPECT_EQ(session().narrationEnabled, c.arrives) << c.key;
  }
}

TEST_F(PlayTest, APlatformWithoutAVolumeCountsAsNotMuted) {
  app.device.volume = 0;
  // Volume 0 means silence only where a maximum above 0 exists. PlayToGame taps no OK button, so a
  // notice would keep the game from loading and fail the test.
  app.device.maxVolume = 0;
  StartToMain();
  PlayToGame();
}

// The Mayor must have a word to pick: when the enabled lists hold none of the chosen difficulty
// that is still usable, Play explains and stays.
TEST_F(PlayTest, NoUsableWordOfTheDifficultyShowsAMessageInsteadOfStarting) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> setUp;
  };
  const Case cases[] = {
      {"no list enabled", [](Settings& s) { s.enabledBuiltinLists.clear(); }},
      {"a list of another language", [](Settings& s) { s.enabledBuiltinLists = {"Tiere"}; }},
      {"only proper nouns in a list without any",
       [](Settings& s) {
         s.enabledBuiltinLists = {"Animals"};
         s.SetWordChoice(static_cast<int>(WordChoice::OnlyProperNouns));
       }},
      {"every word already played",
       [this](Settings& s) {
         s.enabledBuiltinLists = {"Animals"};
         for (const BuiltinListData& l : app.context.records.content().builtinLists)
           if (l.locale == "en" && l.listName == "Animals")
             for (const std::string& w : SplitWords(l.wordLists[0]))
               app.context.records.chosenWords.AddWord(w);
       }},
  };
  StartToMain();
  for (const Case& c : cases) {
    Settings saved = settings();
    c.setUp(settings());
    ASSERT_TRUE(app.Tap("playButton")) << c.what;
    EXPECT_TRUE(app.IsShown("messagePanel")) << c.what;
    EXPECT_EQ(app.Find("message")->textKey(), MainState::kNoWordsKey) << c.what;
    app.RunFor(1);
    EXPECT_EQ(Current(), "MainState") << c.what;
    EXPECT_FALSE(app.IsShown("loadingPanel")) << c.what;
    app.Tap("okButton");
    EXPECT_FALSE(app.IsShown("messagePanel")) << c.what;
    settings().enabledBuiltinLists = saved.enabledBuiltinLists;
    settings().SetWordChoice(static_cast<int>(WordChoice::AllWords));
    app.context.records.chosenWords.Clear();
  }
  // With a usable word the same tap starts the game.
  PlayToGame();
}

// A stored difficulty or edition outside the game's (written by hand, or by a later version) is
// kept as stored, and every use of it falls back to the default: Easy, the Base edition.
TEST_F(PlayTest, StoredValuesOutOfRangeFallBackToTheDefaultsAndAreKept) {
  const struct {
    int difficulty, edition;
    Difficulty played;
    Edition playedEdition;
  } cases[] = {
      {7, 1, Difficulty::Easy, Edition::Base},
      {-1, 1, Difficulty::Easy, Edition::Base},
      {2147483647, 1, Difficulty::Easy, Edition::Base},
      {-1000000, 1, Difficulty::Easy, Edition::Base},
      {-2147483647 - 1, 1, Difficulty::Easy, Edition::Base},
      {1, 99, Difficulty::Medium, Edition::Base},
      {2, -1, Difficulty::Hard, Edition::Base},
      {7, 2147483647, Difficulty::Easy, Edition::Base},
  };
  bool started = false;
  for (const auto& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", edition " +
                 std::to_string(c.edition));
    Settings stored;
    stored.languageCode = "en";
    stored.enabledBuiltinLists = {"Animals", "Food", "Places", "Things"};
    stored.difficulty = static_cast<Difficulty>(c.difficulty);
    stored.edition = static_cast<Edition>(c.edition);
    Settings::Save(app.memoryPrefs, stored);
    if (started)
      Restart();
    else
      StartToMain();
    started = true;
    EXPECT_EQ(SelectedCards(), (std::vector<Role>{Role::Werewolf, Role::Seer, Role::MaleVillager,
                                                  Role::FemaleVillager}));
    EXPECT_EQ(Caption("difficultyButtonText"),
              "main_difficulty(" + std::to_string(Index(c.played)) + ")");
    ASSERT_TRUE(app.Tap("difficultyButton"));  // steps on from what is shown, without overflow
    settings().difficulty = static_cast<Difficulty>(c.difficulty);
    PlayToGame();
    EXPECT_EQ(session().difficulty, c.played);
    EXPECT_EQ(session().edition, c.playedEdition);
    EXPECT_EQ(session().mayorRole,
              app.context.records.content().mayorRoleData[Index(c.playedEdition)]);
    auto candidates = [this] {
      size_t n = 0;
      for (const auto& words : session().magicWordChoices) n += words.size();
      return n;
    };
    // The Mayor taps a card, then is offered the candidates.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("roleButtonTemplate"); }, 60));
    ASSERT_TRUE(app.Tap("roleButtonTemplate"));
    ASSERT_TRUE(app.RunUntil([&] { return candidates() > 0; }, 10));
    EXPECT_EQ(candidates(), static_cast<size_t>(Index(c.played) + 2));
    // What was stored stays as it was.
    EXPECT_EQ(static_cast<int>(Stored().difficulty), c.difficulty);
    EXPECT_EQ(static_cast<int>(Stored().edition), c.edition);
  }
}

TEST_F(PlayTest, ACustomListOfTheDifficultyIsEnoughToStart) {
  StartToMain();
  // With no built-in list left, any word in the session has to come from the custom list.
  settings().enabledBuiltinLists.clear();
  WordListData list;
  list.listname = "Kitchen";
  // The difficulty is held as text; "0" is the index of Easy, which the game is set to.
  list.difficulty = "0";
  list.wordlist = "pan,pot,whisk,ladle,sieve";
  auto* store = app.context.records.customLists.get();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SaveCustomList(std::make_shared<WordListData>(list), false));
  // Saving puts the list into the datastore, and this enables it. Both are done before Play.
  settings().ToggleCustomList(list);
  PlayToGame();
  // The comma-separated text is split into its five words, and nothing else has been mixed in.
  EXPECT_EQ(session().wordLists[0].size(), 5u);
}

}  // namespace
}  // namespace hg
