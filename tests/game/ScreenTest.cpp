// The game screen and its widgets on the real game layout: the partial word's tiles, role cards,
// the difficulty button, the control buttons, pop-in animations, the vote and timer panels, and
// the scene's start without the bootstrap scene.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "app/GameScene.h"
#include "frame/Bootstrapper.h"
#include "model/PlayTime.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "presentation/PartialWord.h"

namespace hg::test {
namespace {

// A game scene stopped in its first frames, for poking at the screen directly.
class Screen : public ::testing::Test {
 protected:
  // Brings the scene to the Mayor's turn before each test body. The body works on that live scene
  // directly, so what a test finds on the panel is whatever the night's start left there plus its
  // own calls. A failed assertion here keeps the test body from running, so the pointers below are
  // set whenever a body runs.
  void SetUp() override {
    run = std::make_unique<GameRun>(Scenario(R"({"actions": null})"));
    run->Start();
    ASSERT_TRUE(run->StepUntilState("MayorState"));
    panel = RunningGame()->gamePanel;
    word = panel->partialWord;
  }
  // Writes a row as one string, with an underscore for each tile that is not revealed. Spaces are
  // never counted as revealed, so a fully shown "New York" reads "New_York".
  std::string RowText(const std::vector<std::unique_ptr<PartialWordCharacterButton>>& row) {
    std::string out;
    for (const auto& t : row) out += t->IsRevealed() ? t->Character() : "_";
    return out;
  }
  // Owns the app and the scene. The two raw pointers below point into that scene and go stale once
  // another scene is loaded.
  std::unique_ptr<GameRun> run;
  GamePanel* panel = nullptr;
  PartialWord* word = nullptr;
};

// Runs every case on the same word object. SpawnCharacters gives each case fresh hidden tiles, so
// no case depends on the one before it, and each of the three rows is compared by itself so that a
// row left out of an update shows up.
TEST_F(Screen, PartialWordRevealsTheSameTilesInAllThreeRows) {
  struct Case {
    const char* word;
    std::function<void(PartialWord&)> act;
    const char* revealed;
  };
  // ShowCharacters counts positions, not letters, and a count past the end shows the whole word.
  // In "x-ray" a count of 3 covers x, the hyphen and r, but the hyphen stays hidden, giving
  // "x_r__". ShowOnlyCharacter folds case both ways, so "a" finds the capital in "Anna" too.
  const Case cases[] = {
      {"Paris", [](PartialWord& w) { w.ShowCharacters(3); }, "Par__"},
      {"Paris", [](PartialWord& w) { w.ShowCharacters(99); }, "Paris"},
      {"Paris", [](PartialWord& w) { w.ShowCharacters(0); }, "_____"},
      {"Banana", [](PartialWord& w) { w.ShowOnlyCharacter("a"); }, "_a_a_a"},
      {"Anna", [](PartialWord& w) { w.ShowOnlyCharacter("a"); }, "A__a"},
      {"Bär", [](PartialWord& w) { w.ShowOnlyCharacter("ä"); }, "_ä_"},
      {"Ärmel ärgern", [](PartialWord& w) { w.ShowOnlyCharacter("ä"); }, "Ä_____ä_____"},
      // Case beyond Latin-1: Polish, Greek (both sigmas fold alike), Cyrillic.
      {"Łała", [](PartialWord& w) { w.ShowOnlyCharacter("ł"); }, "Ł_ł_"},
      {"Σοφίς", [](PartialWord& w) { w.ShowOnlyCharacter("ς"); }, "Σ___ς"},
      {"Дед", [](PartialWord& w) { w.ShowOnlyCharacter("д"); }, "Д_д"},
      {"x-ray", [](PartialWord& w) { w.ShowCharacters(3); }, "x_r__"},
      {"x-ray",
       [](PartialWord& w) {
         // The hyphen is revealed by showing everything and then survives the hide, unlike the
         // letters, so the result is "_-___" and not five underscores.
         w.ShowAllCharacters();
         w.HideAllCharacters();
       },
       "_-___"},
      {"x-ray",
       [](PartialWord& w) {
         // Everything is shown first so that ShowOnlyCharacter has letters to take away. It hides
         // x, r and a, keeps y, and leaves the hyphen standing.
         w.ShowAllCharacters();
         w.ShowOnlyCharacter("y");
       },
       "_-__y"},
      {"New York", [](PartialWord& w) { w.ShowAllCharacters(); }, "New_York"},
  };
  for (const Case& c : cases) {
    word->SpawnCharacters(c.word);
    c.act(*word);
    EXPECT_EQ(RowText(word->partialWordLeftCharacterButtons), c.revealed) << c.word;
    EXPECT_EQ(RowText(word->partialWordRightCharacterButtons), c.revealed) << c.word;
    EXPECT_EQ(RowText(word->speedwordsPartialWordCharacterButtons), c.revealed) << c.word;
  }
}

// The second word is shorter on purpose: four tiles must give way to three. "Bär" is also four
// bytes in UTF-8, so a count of three shows that tiles are made per character and not per byte.
TEST_F(Screen, PartialWordLaysOutTurnedRowsAndReplacesAnEarlierWord) {
  word->SpawnCharacters("pear");
  word->SpawnCharacters("Bär");
  ASSERT_EQ(word->partialWordLeftCharacterButtons.size(), 3u);
  // The elements under the row must be replaced along with the button wrappers, or tiles of "pear"
  // would stay on the screen beside the new word.
  EXPECT_EQ(word->partialWordLeftTransform->children().size(), 3u);
  EXPECT_EQ(word->speedwordsPartialWordTransform->children().size(), 3u);
  // The left and right rows are turned a quarter in opposite directions, while the speed words row
  // stays upright.
  EXPECT_EQ(word->partialWordLeftCharacterButtons[0]->characterText()->rotation(), -90);
  EXPECT_EQ(word->partialWordRightCharacterButtons[0]->characterText()->rotation(), 90);
  EXPECT_EQ(word->speedwordsPartialWordCharacterButtons[0]->characterText()->rotation(), 0);
  EXPECT_EQ(word->partialWordLeftCharacterButtons[1]->Character(), "ä");
  EXPECT_EQ(word->Revealed(), "___");
}

TEST_F(Screen, SpacesStayTransparentAndAlwaysVisibleTilesCannotBeTapped) {
  word->SpawnCharacters("a-b c");
  // Tile indexes for "a-b c": 0 is a, 1 the hyphen, 2 is b, 3 the space and 4 is c.
  const auto& left = word->partialWordLeftCharacterButtons;
  auto spaceAlpha = [&] { return left[3]->image()->alpha(); };
  EXPECT_EQ(spaceAlpha(), 0);
  word->ShowAllCharacters();
  EXPECT_EQ(spaceAlpha(), 0);
  EXPECT_FALSE(left[3]->IsRevealed());
  word->HideAllCharacters();
  EXPECT_EQ(spaceAlpha(), 0);
  EXPECT_TRUE(left[1]->IsRevealed());  // the hyphen stays once shown

  panel->ShowPartialWord();
  int taps = 0;
  // The first argument is the key under which the listener is kept; the same key takes it off
  // again below.
  word->AddOnClickListener(this, [&](PartialWordCharacterButton*) { ++taps; });
  // The listener is not attached to the hyphen's tile, nor to any tile of the speed words row, so
  // their click lists stay empty.
  EXPECT_EQ(left[1]->button()->onClick.Count(), 0u);
  for (const auto& tile : word->speedwordsPartialWordCharacterButtons)
    EXPECT_EQ(tile->button()->onClick.Count(), 0u);
  // One tap on the left row and one on the right reach the same listener, which makes two.
  left[0]->button()->Click();
  word->partialWordRightCharacterButtons[4]->button()->Click();
  EXPECT_EQ(taps, 2);
  word->RemoveOnClickListener(this);
  left[0]->button()->Click();
  EXPECT_EQ(taps, 2);

  // Setting a space directly on a tile must obey the same rule as spawning one: it is not revealed
  // and stays transparent.
  left[3]->SetCharacter(" ", 0, true);
  EXPECT_FALSE(left[3]->IsRevealed());
  EXPECT_EQ(spaceAlpha(), 0);
}

TEST_F(Screen, RoleCardTogglesItsSelectionAndKeepsItsColours) {
  panel->ShowRolesPanel();
  auto card = RoleButton::Spawn(*panel->roleButtonTemplate, panel->rolesPanel);
  // A colour other than white, so that selecting the card again can be told apart from simply
  // resetting the portrait to white.
  card->portraitImage()->SetColor({0.2f, 0.4f, 0.6f, 1});
  int taps = 0;
  card->onClick.Add([&](RoleButton*) { ++taps; });
  // The test does not assume how a new card starts; it checks that one click flips the state and a
  // second brings it back.
  const bool before = card->IsSelected();
  // Assistive technology is told the same state as the frame shows, from the first draw on.
  EXPECT_EQ(card->button()->checked(), before ? 1 : 0);
  card->button()->Click();
  EXPECT_NE(card->IsSelected(), before);
  EXPECT_EQ(card->button()->checked(), before ? 0 : 1);
  card->button()->Click();
  EXPECT_EQ(card->IsSelected(), before);
  EXPECT_EQ(card->button()->checked(), before ? 1 : 0);
  EXPECT_EQ(taps, 2);

  // Deselecting fades the portrait and the name to an alpha of 0.33. Selecting must bring the
  // alpha back to 1 and leave red, green and blue as they were set above.
  card->Deselect();
  EXPECT_FALSE(card->IsSelected());
  EXPECT_FLOAT_EQ(card->portraitImage()->color().a, 0.33f);
  EXPECT_FLOAT_EQ(card->nameText()->color().a, 0.33f);
  card->Select();
  EXPECT_TRUE(card->IsSelected());
  EXPECT_TRUE(card->backgroundImage()->active());
  const Color c = card->portraitImage()->color();
  EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 1}));

  // Giving a card another role changes its name and portrait but must not drop the selection.
  card->SetRoleData(run->session().mayorRole);
  EXPECT_TRUE(card->IsSelected());
  EXPECT_EQ(card->nameText()->textKey(), run->session().mayorRole->localizedDisplayName);
  EXPECT_EQ(card->portraitImage()->sprite(), run->session().mayorRole->portrait);

  Element* rolesPanel = panel->rolesPanel;
  // Counted while the card still exists, so destroying the wrapper must lower it by exactly one.
  const size_t count = rolesPanel->children().size();
  card.reset();
  EXPECT_EQ(rolesPanel->children().size(), count - 1);  // a spawned card leaves with its wrapper
}

TEST_F(Screen, DifficultyButtonCyclesTheNextGamesDifficulty) {
  // The session and the saved settings both start at Hard, giving the cycle a known starting
  // point.
  run->session().difficulty = Difficulty::Hard;
  run->app().context.records.settings.difficulty = Difficulty::Hard;
  // The sixth flag is the difficulty button; the other five buttons must go inactive.
  panel->SetActiveButtons(false, false, false, false, false, true);
  EXPECT_FALSE(panel->pauseButton->active() || panel->stopButton->active() ||
               panel->whoopsButton->active() || panel->mainButton->active() ||
               panel->playAgainButton->active());
  ASSERT_TRUE(panel->difficultyButton->ActiveInHierarchy());
  EXPECT_EQ(panel->difficultyButton->textKey(), "game_next_difficulty");
  EXPECT_EQ(panel->difficultyButton->textArgs(), std::vector<std::string>{"Hard"});
  // The cycle wraps from Hard to Ridiculous, which comes before Easy. Four taps go all the way
  // round, so the session and the settings must both be back at Hard after the loop.
  const char* order[] = {"Ridiculous", "Easy", "Medium", "Hard"};
  for (const char* next : order) {
    ASSERT_TRUE(run->app().Tap(panel->difficultyButton));
    EXPECT_EQ(panel->difficultyButton->textArgs(), std::vector<std::string>{next});
  }
  EXPECT_EQ(run->session().difficulty, Difficulty::Hard);
  EXPECT_EQ(run->app().context.records.settings.difficulty, Difficulty::Hard);
}

TEST_F(Screen, PopInFreezesWhilePausedAndEndsAtFullSize) {
  Element* label = panel->middleCenterText;
  panel->ShowMiddleCenterText("everyone_close", 100);
  EXPECT_EQ(label->scale(), 0);
  // Ten frames stop the animation part way, so the scale held through the pause is neither the
  // start nor the end value.
  run->app().Step(10);
  const float during = label->scale();
  EXPECT_GT(during, 0);
  RunningClock()->Pause();
  run->app().Step(60);
  // Exact equality is meant: sixty frames under a paused clock must not move the scale at all.
  EXPECT_EQ(label->scale(), during);
  RunningClock()->Resume();
  run->app().Step(40);
  EXPECT_EQ(label->scale(), 1);
  EXPECT_EQ(label->fontSize(), 100);

  // Two pop-ins at once, and a hide in the middle of one, still end at full size.
  panel->ShowTopCenterText("mayor_tapword", 100);
  run->app().Step(10);
  // Starts a second pop-in while the first still runs, then hides the text. Whichever of them
  // finishes last, the scale must settle at 1, or the label would come back too small the next
  // time.
  panel->ShowTopCenterText("mayor_tapword", 100);
  panel->HideTopCenterText();
  run->app().Step(40);
  EXPECT_EQ(panel->topCenterText->scale(), 1);
  panel->ShowTopCenterText("mayor_tapword", 100);
  EXPECT_EQ(panel->topCenterText->scale(), 0);
}

TEST_F(Screen, VotePanelWithoutTimerAndItsHide) {
  panel->SetMagicWord("plum");
  // The last argument leaves the timer out, which removes the vote button as well as both timer
  // texts. The list fills the arguments of the message's text key.
  panel->ShowVotePanel("werewolf_team_win_condition", {"the_seer"}, false);
  EXPECT_TRUE(panel->magicWordTextLeft.textLabel->ActiveInHierarchy());
  EXPECT_TRUE(panel->magicWordTextRight.textLabel->ActiveInHierarchy());
  EXPECT_EQ(panel->magicWordTextLeft.Text(), "plum");
  EXPECT_FALSE(panel->voteNowButton->ActiveInHierarchy());
  EXPECT_FALSE(panel->voteTimerText->ActiveInHierarchy());
  EXPECT_FALSE(panel->voteTimeRemainingText->ActiveInHierarchy());
  EXPECT_EQ(panel->voteMessageText->textKey(), "werewolf_team_win_condition");
  EXPECT_EQ(panel->voteMessageText->textArgs(), std::vector<std::string>{"the_seer"});
  panel->HideVotePanel();
  EXPECT_FALSE(panel->votePanel->ActiveInHierarchy());
  EXPECT_FALSE(panel->magicWordTextLeft.textLabel->ActiveInHierarchy());
}

TEST_F(Screen, SpeedWordsLettersShowWithTheTimerOnlyWhenTheDayIsTimed) {
  struct Case {
    Edition edition;
    bool speedwords, timerSetting, shown;
  };
  // The first case meets all three conditions: Deluxe edition, speed words on, timer setting on.
  // Each of the others breaks just one of them, and that alone must keep the letters hidden.
  for (const Case& c :
       {Case{Edition::Deluxe, true, true, true}, Case{Edition::Deluxe, true, false, false},
        Case{Edition::Deluxe, false, true, false}, Case{Edition::Base, true, true, false}}) {
    run->session().edition = c.edition;
    run->session().speedwordsEnabled = c.speedwords;
    run->app().context.records.settings.gameTimerEnabled = c.timerSetting;
    // The edition and settings are put in place before this call because the panel is judged by
    // what it shows right after it. 150 seconds is two minutes and thirty seconds, hence "02:30".
    panel->ShowMagicWordTimerPanel(150);
    EXPECT_EQ(panel->speedwordsPartialWord->ActiveInHierarchy(), c.shown);
    EXPECT_EQ(panel->magicWordTimerText->text(), "02:30");
    EXPECT_EQ(panel->correctButton->sprite(), panel->correctSprites[Index(c.edition)]);
    panel->HideMagicWordTimerPanel();
    EXPECT_FALSE(panel->magicWordTimerPanel->ActiveInHierarchy());
  }
  run->app().context.records.settings.gameTimerEnabled = true;
}

// A paused game shows it over the whole screen (a banner, the rest dimmed), not only by the
// button's label, and the banner stays however the button sets change until Resume.
TEST_F(Screen, PauseAndResumeSwapTheirButtonsAndThePausedBannerFollowsTheClock) {
  panel->SetActiveButtons(true, true, false, false, false, false);
  EXPECT_FALSE(panel->pausedText->ActiveInHierarchy());
  ASSERT_TRUE(run->app().Tap(panel->pauseButton));
  EXPECT_TRUE(RunningClock()->isPaused);
  EXPECT_FALSE(panel->pauseButton->active());
  EXPECT_TRUE(panel->resumeButton->active());
  EXPECT_TRUE(panel->pausedText->ActiveInHierarchy());
  EXPECT_EQ(panel->pausedText->textKey(), "game_paused");
  EXPECT_TRUE(panel->IsShownPaused());
  // Asks for a set without the pause button while the game is paused. Resume must survive this, or
  // the players would have no way to go on.
  panel->SetActiveButtons(false, true, false, false, false, false);
  EXPECT_TRUE(panel->resumeButton->active());  // not touched by the button sets
  EXPECT_TRUE(panel->IsShownPaused());
  ASSERT_TRUE(run->app().Tap(panel->resumeButton));
  EXPECT_FALSE(RunningClock()->isPaused);
  // Resuming brings the pause button back even though the last button set left it out.
  EXPECT_TRUE(panel->pauseButton->active());
  EXPECT_FALSE(panel->pausedText->ActiveInHierarchy());
  EXPECT_FALSE(panel->IsShownPaused());
  EXPECT_EQ(panel->gameScreen->cssClass(), "game-screen") << "the class comes off whole";
}

// Whoops comes with one line that says what it does; the line goes with the button.
TEST_F(Screen, WhoopsIsExplainedWhereItAppears) {
  // Goes through on and off twice, so the hint is checked both when it appears and when it leaves,
  // and again on its return.
  for (bool whoops : {true, false, true, false}) {
    panel->SetActiveButtons(false, true, whoops, false, false, false);
    EXPECT_EQ(panel->whoopsButton->ActiveInHierarchy(), whoops);
    EXPECT_EQ(panel->whoopsHintText->ActiveInHierarchy(), whoops);
  }
  panel->SetActiveButtons(false, true, true, false, false, false);
  EXPECT_EQ(panel->whoopsHintText->textKey(), "game_whoops_hint");
}

// One mis-tap must not end the night: Stop asks again, and forgets the first tap after a while
// (also while the game is paused) or when the button goes away.
TEST_F(Screen, StopEndsTheGameOnlyOnASecondTapInTime) {
  panel->SetActiveButtons(true, true, false, false, false, false);
  ASSERT_TRUE(run->app().Tap(panel->stopButton));
  // A frame is stepped before looking at the scene, so that a scene change asked for by the tap
  // would have happened by now.
  run->app().Step();
  EXPECT_EQ(run->app().engine.activeScene(), "Game");
  EXPECT_EQ(panel->stopButton->textKey(), "game_stop_confirm");
  EXPECT_NE(panel->stopButton->cssClass().find("armed"), std::string::npos);

  ASSERT_TRUE(run->app().Tap(panel->pauseButton));
  // Half a second past the limit. The game clock stands still here, so the time limit for the
  // second tap must not depend on it.
  run->StepSeconds(GamePanel::kStopConfirmSeconds + 0.5);
  EXPECT_FALSE(panel->stopArmed);
  EXPECT_EQ(panel->stopButton->textKey(), "game_stop");
  EXPECT_EQ(panel->stopButton->cssClass().find("armed"), std::string::npos);
  ASSERT_TRUE(run->app().Tap(panel->resumeButton));

  ASSERT_TRUE(run->app().Tap(panel->stopButton));
  // Hiding the button and showing it again at once, with no time passing, must be enough to disarm
  // it.
  panel->SetActiveButtons(true, false, false, false, false, false);
  panel->SetActiveButtons(true, true, false, false, false, false);
  EXPECT_FALSE(panel->stopArmed) << "a hidden Stop forgets the first tap";

  ASSERT_TRUE(run->app().Tap(panel->stopButton));
  run->app().Step();
  // The second tap comes one frame after the first, well within the limit, and ends the game. The
  // main scene replaces the game's, so panel and word must not be used after the next step.
  ASSERT_TRUE(run->app().Tap(panel->stopButton));
  run->app().Step();
  EXPECT_EQ(run->app().engine.activeScene(), "Main");
  EXPECT_EQ(RunningGame(), nullptr);
}

TEST(Scene, PlayAgainReloadsTheGameWithTheNextDifficulty) {
  // Easy holds two words so that one is left after the first game, and Medium holds another so
  // that the second game need not draw from Easy.
  GameRun run(Scenario(R"({"words": {"Easy": ["apple", "pear"], "Medium": ["lighthouse"]},
    "actions": {"DayState": {"press": "Correct"}, "vote": {"press": "VoteNow"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  GamePanel* panel = RunningGame()->gamePanel;
  ASSERT_TRUE(run.app().Tap(panel->difficultyButton));  // Easy -> Medium for the next game
  // Marks where the second game's events begin; the first game pushed the same states, so a search
  // from the start would succeed at once.
  const size_t before = run.events.size();
  ASSERT_TRUE(run.app().Tap(panel->playAgainButton));
  // Checked before any frame is stepped: the tap itself clears the old word and takes over the
  // chosen difficulty.
  EXPECT_FALSE(run.session().magicWord.has_value());
  EXPECT_EQ(run.session().sessionDifficulty, Difficulty::Medium);
  auto pushedAgain = [&](const std::string& state) {
    for (size_t i = before; i < run.events.size(); ++i)
      if (run.events[i]["ev"] == "state" && run.events[i]["name"] == state) return true;
    return false;
  };
  ASSERT_TRUE(run.StepUntil([&] { return pushedAgain("MayorState"); }, 60));
  EXPECT_TRUE(pushedAgain("NightState"));
  // The old panel's pointer is only compared here, not followed, since its scene has been
  // replaced.
  EXPECT_NE(RunningGame()->gamePanel, panel);
  EXPECT_EQ(run.Field("scene", "name").back(), "Game");
  // The new night starts afresh, with the played word out of the candidates.
  EXPECT_EQ(run.session().wordLists[Index(Difficulty::Easy)].size(), 1u);
}

TEST(Scene, EveryTurnOfTheNightAndTheDayFindEveryElementTheyName) {
  // The hunt runs out of tokens, so the vote panel and its timer are shown too.
  GameRun run(Scenario(R"({"settings": {"edition": 2},
    "roles": ["Doppelganger", "Werewolf", "Minion", "Seer", "FortuneTeller", "Apprentice",
              "Beholder", "Thing", "Mason", "Mason", "MaleVillager"],
    "actions": {"DoppelgangerState": {"tap": "Seer"}, "DayState": {"press": "OutOfTokens"},
                "vote": {"press": "VoteNow", "after": 2}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  // The two Masons share one turn and the villager has none, so eleven roles give nine role turns,
  // with the night's opening and the Mayor before them and the day after.
  EXPECT_EQ(run.States(),
            (std::vector<std::string>{"NightState", "MayorState", "DoppelgangerState", "SeerState",
                                      "FortuneTellerState", "ApprenticeState", "BeholderState",
                                      "MasonState", "ThingState", "WerewolfState", "MinionState",
                                      "DayState"}));
  EXPECT_FALSE(run.Of("voteTimer").empty());
  EXPECT_EQ(run.MissingLayoutNames(), std::vector<std::string>{});
}

TEST(Scene, OpenedWithoutTheBootstrapSceneItLoadsThatFirst) {
  HeadlessApp app;
  RegisterGameScene(app.engine, app.context);
  app.engine.RegisterScene("Bootstrapper", [](Engine& e) {
    Object* o = e.CreateObject("Bootstrapper");
    o->AddComponent<Bootstrapper>()->sceneToLoad = "Game";
    e.Instantiate(o);
  });
  app.engine.LoadSceneNow("Game");
  // Opened directly, the game scene builds neither game nor panel. The first step then switches to
  // the bootstrap scene and the second returns to the game scene, which this time starts properly
  // and enters the night.
  EXPECT_EQ(RunningGame(), nullptr);
  EXPECT_EQ(app.engine.FindComponent<GamePanel>(), nullptr);
  app.Step();
  EXPECT_EQ(app.engine.activeScene(), "Bootstrapper");
  app.Step();
  EXPECT_EQ(app.engine.activeScene(), "Game");
  ASSERT_NE(RunningGame(), nullptr);
  EXPECT_TRUE(RunningGame()->started());
  EXPECT_EQ(RunningGame()->fsm->CurrentState()->name(), "NightState");
}

}  // namespace
}  // namespace hg::test
