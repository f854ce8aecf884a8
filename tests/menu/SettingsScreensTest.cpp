// The settings screens' controls: steppers that stop at their limits or wrap, toggles that follow
// their settings, captions that redraw with the values, and checkmarks.
#include <functional>

#include "MenuFixture.h"
#include "model/AppRecords.h"
#include "settings/HelpState.h"

namespace hg {
namespace {

using SettingsScreensTest = MenuTest;

// One press of a control on a screen, from a starting value.
struct Press {
  const char* screen;
  const char* button;
  // Runs after the screen is already open, so the press has to act on the value stored now and not
  // on one the screen read when it was entered.
  std::function<void(Settings&)> start;
  std::function<int(const Settings&)> value;
  // The setting after one press: equal to the start where a stepper stops at its limit, the other
  // end of the range where it wraps.
  int expected;
};

TEST_F(SettingsScreensTest, SteppersStopAtTheirLimitsOrWrap) {
  // Most rows start on a limit and press outwards: a narration volume of 10 stays 10 on add. The
  // number of words is the one that wraps, 5 to 0 on add and 0 to 5 on subtract. Two rows are
  // ordinary steps that show the step size, background volume 9 to 10 and fail sayings 10 to 20.
  const Press presses[] = {
      {"AudioSettingsState", "narrationVolumeAddButton",
       [](Settings& s) { s.SetNarrationVolume(10); },
       [](const Settings& s) { return s.narrationVolume; }, 10},
      {"AudioSettingsState", "narrationVolumeSubtractButton",
       [](Settings& s) { s.SetNarrationVolume(1); },
       [](const Settings& s) { return s.narrationVolume; }, 1},
      {"AudioSettingsState", "backgroundAudioVolumeAddButton",
       [](Settings& s) { s.SetBackgroundAudioVolume(9); },
       [](const Settings& s) { return s.backgroundAudioVolume; }, 10},
      {"AudioSettingsState", "daytimeMusicVolumeSubtractButton",
       [](Settings& s) { s.SetDaytimeMusicVolume(1); },
       [](const Settings& s) { return s.daytimeMusicVolume; }, 1},
      {"TimersSettingsState", "gameTimerAddButton", [](Settings& s) { s.SetGameTimer(10); },
       [](const Settings& s) { return s.gameTimer; }, 10},
      {"TimersSettingsState", "gameTimerSubtractButton", [](Settings& s) { s.SetGameTimer(1); },
       [](const Settings& s) { return s.gameTimer; }, 1},
      {"TimersSettingsState", "roleTimerAddButton", [](Settings& s) { s.SetRoleTimer(30); },
       [](const Settings& s) { return s.roleTimer; }, 30},
      {"TimersSettingsState", "roleTimerSubtractButton", [](Settings& s) { s.SetRoleTimer(1); },
       [](const Settings& s) { return s.roleTimer; }, 1},
      {"MayorChoiceSettingsState", "numberOfWordsAddButton",
       [](Settings& s) { s.SetNumberOfWords(5); },
       [](const Settings& s) { return s.numberOfWords; }, 0},
      {"MayorChoiceSettingsState", "numberOfWordsSubtractButton",
       [](Settings& s) { s.SetNumberOfWords(0); },
       [](const Settings& s) { return s.numberOfWords; }, 5},
      {"RandomSayingsSettingsState", "randomWordNotesAddButton",
       [](Settings& s) { s.SetRandomWordNotes(100); },
       [](const Settings& s) { return s.randomWordNotes; }, 100},
      {"RandomSayingsSettingsState", "randomCongratsSubtractButton",
       [](Settings& s) { s.SetRandomCongrats(0); },
       [](const Settings& s) { return s.randomCongrats; }, 0},
      {"RandomSayingsSettingsState", "randomFailAddButton",
       [](Settings& s) { s.SetRandomFail(10); }, [](const Settings& s) { return s.randomFail; },
       20},
      {"DeluxeOptionsSettingsState", "fortuneTellerLettersSubtractButton",
       [](Settings& s) { s.SetFortuneTellerLetters(1); },
       [](const Settings& s) { return s.fortuneTellerLetters; }, 1},
  };
  StartToMain();
  for (const Press& p : presses) {
    // Show changes the state directly, so the deluxe options open here although the edition was
    // never set to Deluxe and the button leading to them would not be offered.
    Show(p.screen);
    p.start(settings());
    ASSERT_TRUE(app.Tap(p.button)) << p.button;
    EXPECT_EQ(p.value(settings()), p.expected) << p.button;
    // Neighbouring rows often share a screen; passing through the main screen makes each row enter
    // its screen anew.
    Show("MainState");
  }
}

TEST_F(SettingsScreensTest, AudioTogglesAndCaptionsFollowTheSettings) {
  StartToMain();
  // Both values are set before the screen opens, so the first captions must already show them. 12
  // stands for a choice other than plain on, which matters for the toggle below.
  settings().SetBackgroundAudio(12);
  settings().SetDaytimeMusic(0);
  Show("AudioSettingsState");
  EXPECT_EQ(Caption("backgroundAudioText"), "audio_background(12)");
  EXPECT_EQ(Caption("narrationVolumeText"), "audio_narration_volume(10)");
  EXPECT_TRUE(app.Find("narrationEnabledButton")->color().a == 1.0f);
  // Switching off stores 0 over the 12, and switching on again stores 1: the toggle does not
  // remember the earlier choice.
  app.Tap("backgroundAudioButton");
  EXPECT_EQ(settings().backgroundAudio, 0);
  EXPECT_EQ(app.Find("backgroundAudioButton")->sprite(), "images/ui/toggle_off.svg");
  EXPECT_EQ(Caption("backgroundAudioText"), "audio_background(0)");
  app.Tap("backgroundAudioButton");
  EXPECT_EQ(settings().backgroundAudio, 1);
  EXPECT_EQ(app.Find("backgroundAudioButton")->sprite(), "images/ui/toggle_on.svg");

  // Starting from the 0 set above, three taps give 1, 0, 1, and the sprite has to change with each
  // of them.
  for (int expected : {1, 0, 1}) {
    app.Tap("daytimeMusicButton");
    EXPECT_EQ(settings().daytimeMusic, expected);
    EXPECT_EQ(app.Find("daytimeMusicButton")->sprite(),
              expected ? "images/ui/toggle_on.svg" : "images/ui/toggle_off.svg");
  }
  app.Tap("narrationEnabledButton");
  EXPECT_FALSE(settings().narrationEnabled);
  EXPECT_EQ(Caption("narrationEnabledText"), "audio_narration(false)");
  // The volume still steps while narration is off, here from the initial 10 to 9.
  app.Tap("narrationVolumeSubtractButton");
  EXPECT_EQ(Caption("narrationVolumeText"), "audio_narration_volume(9)");
}

// Relies on the initial settings: timer on, four minutes, both warnings on. Each tap on a switch
// therefore turns it off, and the length goes from 4 to 5 with the timer already off.
TEST_F(SettingsScreensTest, TheTimerCanBeOffWhileItsLengthAndWarningsStayEditable) {
  StartToMain();
  Show("TimersSettingsState");
  app.Tap("gameTimerEnabledButton");
  EXPECT_FALSE(settings().gameTimerEnabled);
  EXPECT_EQ(app.Find("gameTimerEnabledButton")->sprite(), "images/ui/toggle_off.svg");
  EXPECT_EQ(settings().gameTimer, 4);
  EXPECT_TRUE(settings().oneMinWarningEnabled);
  app.Tap("gameTimerAddButton");
  app.Tap("oneMinWarningEnabledButton");
  app.Tap("thirtySecWarningEnabledButton");
  EXPECT_EQ(settings().gameTimer, 5);
  EXPECT_FALSE(settings().oneMinWarningEnabled);
  EXPECT_FALSE(settings().thirtySecWarningEnabled);
  EXPECT_EQ(app.Find("oneMinWarningEnabledButton")->sprite(), "images/ui/toggle_off.svg");
  // The last argument is not the timer's switch: the speed words test expects the same four values
  // without touching that switch.
  EXPECT_EQ(Caption("gameTimerText"), "timers_game_timer(5,5,3,false)");
  app.Tap("roleTimerAddButton");
  EXPECT_EQ(Caption("roleTimerText"), "timers_role_timer(6)");
}

// The answer tokens: a switch, and a count per kind of the content shown only while it is on;
// stepping a kind to its content's count stores nothing for it, 0 is no limit.
TEST_F(SettingsScreensTest, TheTokenCountsFollowTheSwitchAndStepWithinTheirRange) {
  StartToMain();
  Show("TimersSettingsState");
  const std::vector<TokenKind>& kinds = app.context.records.content().tokenKinds;
  Element* rows = app.Find("answerTokenCountRows");
  // Rows exist for every kind even while the switch hides them, in the content's order, so row i
  // belongs to kinds[i].
  ASSERT_EQ(rows->children().size(), kinds.size());
  EXPECT_FALSE(rows->ActiveInHierarchy());
  EXPECT_EQ(Caption("answerTokensEnabledText"), "timers_answer_tokens(false)");
  app.Tap("answerTokensEnabledButton");
  EXPECT_TRUE(settings().answerTokens);
  EXPECT_EQ(Caption("answerTokensEnabledText"), "timers_answer_tokens(true)");
  EXPECT_EQ(app.Find("answerTokensEnabledButton")->sprite(), "images/ui/toggle_on.svg");
  ASSERT_TRUE(rows->ActiveInHierarchy());

  // Each row repeats the same element names, so the helpers below search inside one row; a lookup
  // by name over the whole screen could not tell the kinds apart. The pointer is borrowed, the
  // parent keeps ownership.
  auto row = [&](size_t kind) { return rows->children()[kind].get(); };
  auto count = [&](size_t kind) {
    const Element* text = row(kind)->Find("tokenCountText");
    return text->textKey() + "(" + text->textArgs().at(0) + ")";
  };
  auto step = [&](size_t kind, const char* button) {
    EXPECT_TRUE(app.Tap(row(kind)->Find(button)));
  };
  // What the steps below need from the content: a first kind with a limit to step down from, and a
  // second kind without one. The size is asserted first because kinds[1] is read next.
  ASSERT_GE(kinds.size(), 2u);
  ASSERT_GT(kinds[0].count, 0);
  ASSERT_EQ(kinds[1].count, 0);
  EXPECT_EQ(row(0)->Find("tokenKindText")->textKey(), kinds[0].key);
  const std::string full = std::to_string(kinds[0].count);
  EXPECT_EQ(count(0), "timers_token_count(" + full + ")");
  // The stored counts hold only departures from the content. With a content count of 10,
  // subtracting stores 9 under the kind's key, and adding returns to 10 and removes the entry,
  // leaving the map empty.
  step(0, "tokenCountSubtractButton");
  EXPECT_EQ(count(0), "timers_token_count(" + std::to_string(kinds[0].count - 1) + ")");
  EXPECT_EQ(settings().answerTokenCounts.at(kinds[0].key), kinds[0].count - 1);
  step(0, "tokenCountAddButton");
  EXPECT_TRUE(settings().answerTokenCounts.empty()) << "back at the content's count";
  step(1, "tokenCountSubtractButton");  // no limit is the bottom
  EXPECT_EQ(count(1), "timers_token_count(0)");
  // From no limit the next step up is a limit of 1, which differs from the content's 0 and so is
  // stored.
  step(1, "tokenCountAddButton");
  EXPECT_EQ(count(1), "timers_token_count(1)");
  app.Tap("answerTokensEnabledButton");
  EXPECT_FALSE(rows->ActiveInHierarchy());
  EXPECT_EQ(settings().answerTokenCounts.at(kinds[1].key), 1) << "kept while off";
}

TEST_F(SettingsScreensTest, SpeedWordsSwitchedOnTheMainScreenRedrawTheTimersCaption) {
  StartToMain();
  settings().SetEdition(Edition::Deluxe);
  // An odd length, so that halving it does not give whole minutes: 5 becomes 2:30.
  settings().SetGameTimer(5);
  // Opening the screen once draws the caption with the full time; the switch is then made from the
  // main screen, while this caption is hidden.
  Show("TimersSettingsState");
  EXPECT_EQ(Caption("gameTimerText"), "timers_game_timer(5,5,3,false)");
  Show("MainState");
  app.Tap("speedwordsButton");
  // Found directly because Caption reads shown elements only and would return "<not shown>" here.
  Element* caption = app.Find("gameTimerText");
  // Redrawn while not shown.
  EXPECT_EQ(caption->textKey() + "(" + caption->textArgs()[1] + ")", "timers_game_timer(2)");
  // The second argument holds just the whole minutes, 2, so the half minute has to be checked in
  // the finished text.
  EXPECT_NE(caption->text().find("2:30"), std::string::npos);
}

TEST_F(SettingsScreensTest, ExactlyOneDifficultyIsCheckedAndItFollowsTheMainScreen) {
  StartToMain();
  Show("DifficultySettingsState");
  // Collects every checked button, so comparing with a list of one proves both that the expected
  // row is checked and that the other three are not.
  auto checked = [this] {
    std::vector<std::string> on;
    for (const char* b : {"easyButton", "mediumButton", "hardButton", "ridiculousButton"})
      if (app.Find(b)->Find("checkmark")->active()) on.push_back(b);
    return on;
  };
  EXPECT_EQ(checked(), (std::vector<std::string>{"easyButton"}));
  app.Tap("ridiculousButton");
  EXPECT_EQ(settings().difficulty, Difficulty::Ridiculous);
  EXPECT_EQ(checked(), (std::vector<std::string>{"ridiculousButton"}));
  EXPECT_EQ(app.Find("easyButton")->Find("label")->color().a, 0.5f);
  // On the main screen a tap steps the difficulty, while a hold would open this settings screen.
  // Two taps go from Ridiculous to Easy and then to Medium.
  Show("MainState");
  app.Tap("difficultyButton");  // Ridiculous wraps to Easy
  app.Tap("difficultyButton");
  Show("DifficultySettingsState");
  EXPECT_EQ(checked(), (std::vector<std::string>{"mediumButton"}));
}

// The Mayor's word choice is one choice of three rows over the one stored value, both ways: a tap
// stores its row's value (the stored text as before: 0, 1, 2), and a stored value checks its row
// and only it.
TEST_F(SettingsScreensTest, WordChoiceIsOneOfThreeRowsOverTheStoredValue) {
  const struct {
    const char* button;
    WordChoice value;
    // The trailing comma keeps the match to the whole number and relies on another field following
    // in the stored text. All three texts are equally long, which the replacement below needs.
    const char* storedText;
  } rows[] = {
      {"showAllWordsButton", WordChoice::AllWords, R"("wordChoice":0,)"},
      {"noProperNounsButton", WordChoice::NoProperNouns, R"("wordChoice":1,)"},
      {"onlyProperNounsButton", WordChoice::OnlyProperNouns, R"("wordChoice":2,)"},
  };
  auto checked = [this, &rows] {
    std::vector<std::string> on;
    for (const auto& row : rows)
      if (app.Find(row.button)->Find("checkmark")->active()) on.push_back(row.button);
    return on;
  };
  StartToMain();
  Show("MayorChoiceSettingsState");
  EXPECT_EQ(checked(), std::vector<std::string>{"showAllWordsButton"});
  // Goes backwards because the first row is checked at the start: in this order every tap changes
  // the value, 0 to 2, 2 to 1, 1 to 0.
  for (const auto& row : {rows[2], rows[1], rows[0]}) {
    SCOPED_TRACE(row.button);
    Show("MayorChoiceSettingsState");
    ASSERT_TRUE(app.Tap(row.button));
    EXPECT_EQ(checked(), std::vector<std::string>{row.button});
    Show("MainState");  // the main screen stores the settings
    EXPECT_EQ(Stored().wordChoice, row.value);
    EXPECT_NE(app.memoryPrefs.GetString(Settings::KEY, "").find(row.storedText), std::string::npos);
  }
  // The other direction: the stored text is edited by hand and the screen must follow it.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    std::string text = app.memoryPrefs.GetString(Settings::KEY, "");
    const size_t at = text.find(R"("wordChoice":)");
    ASSERT_NE(at, std::string::npos);
    // Overwrites as many characters as the new text has, 15, which covers the old name, digit and
    // comma exactly.
    text.replace(at, std::string(row.storedText).size(), row.storedText);
    app.memoryPrefs.SetString(Settings::KEY, text);
    // The edited text takes effect only when the menu is loaded again. Going to the main screen
    // before that would store the settings in memory over the edit.
    Restart();
    EXPECT_EQ(settings().wordChoice, row.value);
    Show("MayorChoiceSettingsState");
    EXPECT_EQ(checked(), std::vector<std::string>{row.button});
  }
}

TEST_F(SettingsScreensTest, ColourCodingAndTheNumberOfWordsFollowTheirSettings) {
  StartToMain();
  Show("MayorChoiceSettingsState");
  auto on = [this](const char* b) { return app.Find(b)->sprite() == "images/ui/toggle_on.svg"; };
  EXPECT_FALSE(on("colorCodeWordsButton"));
  app.Tap("colorCodeWordsButton");
  EXPECT_TRUE(settings().colorCodeWordsEnabled);
  EXPECT_TRUE(on("colorCodeWordsButton"));
  EXPECT_EQ(Caption("numberOfWordsText"), "mayorchoice_number_of_words(0)");
  app.Tap("numberOfWordsAddButton");
  EXPECT_EQ(Caption("numberOfWordsText"), "mayorchoice_number_of_words(1)");
}

TEST_F(SettingsScreensTest, DeluxeOptionsShowTheStoredStateAndResetLossesEvenWhenDrawnOff) {
  StartToMain();
  settings().SetEdition(Edition::Deluxe);
  // The increase is off and losses are present, so the reset button is drawn faint yet has
  // something to reset.
  settings().SetLettersAutoIncreaseEnabled(false);
  settings().SetFortuneTellerLetters(3);
  session().lossesInARow = 2;
  Show("DeluxeOptionsSettingsState");
  EXPECT_EQ(app.Find("lettersAutoIncreaseEnabledButton")->sprite(), "images/ui/toggle_off.svg");
  EXPECT_EQ(app.Find("resetLossesButton")->color().a, 0.4f);
  EXPECT_EQ(Caption("lossesInARowText"), "deluxe_losses_in_a_row(2)");
  // The caption adds the losses to the letters, 3 + 2 = 5, even with the automatic increase off;
  // after the reset it falls back to 3.
  EXPECT_EQ(Caption("lettersNextGameText"), "deluxe_letters_next_game(5)");
  app.Tap("resetLossesButton");
  EXPECT_EQ(settings().LossesInARow(), 0);
  EXPECT_EQ(Caption("lettersNextGameText"), "deluxe_letters_next_game(3)");
  app.Tap("lettersAutoIncreaseEnabledButton");
  EXPECT_EQ(app.Find("resetLossesButton")->color().a, 1.0f);
  EXPECT_EQ(Caption("lettersAutoIncreaseEnabledText"), "deluxe_auto_increase(true)");
  // Ten letters at most, and a change of letters starts the losses again.
  settings().SetFortuneTellerLetters(10);
  // Set after the letters, so the return to 0 below can only come from the tap. That tap resets
  // the losses although the letters are already at 10 and stay there.
  session().lossesInARow = 4;
  app.Tap("fortuneTellerLettersAddButton");
  EXPECT_EQ(settings().fortuneTellerLetters, 10);
  EXPECT_EQ(settings().LossesInARow(), 0);
  EXPECT_EQ(Caption("fortuneTellerLettersText"), "deluxe_fortune_letters(10)");
}

TEST_F(SettingsScreensTest, RandomSayingsMoveInStepsOfTen) {
  StartToMain();
  Show("RandomSayingsSettingsState");
  EXPECT_EQ(Caption("randomWordNotesText"), "sayings_word_notes(10)");
  for (int expected : {20, 30}) {
    app.Tap("randomWordNotesAddButton");
    EXPECT_EQ(settings().randomWordNotes, expected);
  }
  EXPECT_EQ(Caption("randomWordNotesText"), "sayings_word_notes(30)");
  // Two steps of ten reach 0 from any start up to 20, and 0 is the lower limit.
  app.Tap("randomFailSubtractButton");
  app.Tap("randomFailSubtractButton");
  EXPECT_EQ(settings().randomFail, 0);
  EXPECT_EQ(Caption("randomFailText"), "sayings_fail(0)");
}

TEST_F(SettingsScreensTest, HelpShowsTheTextOfTheSelectedLanguage) {
  StartToMain();
  Show("HelpState");
  std::string english;
  ASSERT_TRUE(app.files.ReadContent("help/en.txt", &english));
  // The whole file is compared, so the screen must show the help text unaltered.
  EXPECT_EQ(app.TextOf("helpText"), english);
  // A language without a help text of its own gets the English one.
  EXPECT_EQ(HelpState::LoadHelpText(app.files, "xx"), english);
  std::string german;
  ASSERT_TRUE(app.files.ReadContent("help/de.txt", &german));
  EXPECT_EQ(HelpState::LoadHelpText(app.files, "de"), german);
  // Without this, the German check would also pass if both files held the same text, and a
  // fallback to English would go unnoticed.
  EXPECT_NE(german, english);
}

}  // namespace
}  // namespace hg
