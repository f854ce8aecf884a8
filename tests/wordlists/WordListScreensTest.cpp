// The word lists menu, the built-in and custom list screens, and their navigation, driven as a
// user would.
#include <gtest/gtest.h>

#include <functional>

#include "ScreenRig.h"

namespace hg::test {
namespace {

using Names = std::vector<std::string>;

// Taps named controls, then compares what is visible with what settings() and the store hold,
// because the screens and the tests work on the same two. SaveList makes the key from name and
// difficulty, so "Alpha" with "0" becomes "Alpha-0" and one name can exist at several
// difficulties. TapList tells whether the tap reached an entry, not whether the checkmark changed:
// it is true for a refused switch-off and false in edit mode. Waiting is done with app.Step,
// counted as 60 steps to the second.
class WordListScreensTest : public ScreenRig {};

TEST_F(WordListScreensTest, NavigationFollowsTheFixedTargets) {
  const struct {
    const char* from;
    const char* control;
    const char* to;
  } cases[] = {
      {"WordListsSettingsState", "builtinListsButton", "BuiltinListsSettingsState"},
      {"WordListsSettingsState", "customListsButton", "CustomListsSettingsState"},
      {"WordListsSettingsState", "communityListsButton", "CommunityListsSettingsState"},
      {"WordListsSettingsState", "backButton", "MainSettingsState"},
      {"WordListsSettingsState", "mainButton", "MainState"},
      {"BuiltinListsSettingsState", "backButton", "WordListsSettingsState"},
      {"BuiltinListsSettingsState", "mainButton", "MainState"},
      {"CustomListsSettingsState", "backButton", "WordListsSettingsState"},
      {"CustomListsSettingsState", "newButton", "EditCustomListSettingsState"},
      {"CustomListsSettingsState", "mainButton", "MainState"},
      {"EditCustomListSettingsState", "backButton", "CustomListsSettingsState"},
      {"CommunityListsSettingsState", "backButton", "WordListsSettingsState"},
      {"CommunityListsSettingsState", "mainButton", "MainState"},
      {"LanguageSettingsState", "backButton", "OtherSettingsState"},
      {"LanguageSettingsState", "mainButton", "MainState"},
  };
  // The stack is emptied before each row, so a row starts from its own state alone and not from
  // the target of the row before.
  for (const auto& c : cases) {
    while (!fsm->stateStack.empty()) fsm->PopState(false);
    Open(c.from);
    // Asserted, not expected: if the start screen did not open, a wrong target would say nothing
    // about the control.
    ASSERT_EQ(Current(), c.from);
    EXPECT_TRUE(app.Tap(c.control)) << c.from << " " << c.control;
    EXPECT_EQ(Current(), c.to) << c.from << " " << c.control;
    // A single state left means the target replaced the screen it came from. Were it pushed on
    // top, the stack would hold two.
    EXPECT_EQ(fsm->stateStack.size(), 1u);
  }
}

TEST_F(WordListScreensTest, BuiltinListsOfTheSelectedLocaleOnly) {
  settings().enabledBuiltinLists.push_back("Tiere");  // a German list stays as it is
  Open("BuiltinListsSettingsState");
  // "Tiere" is enabled but missing here, so the screen filters by locale and not by what is
  // enabled.
  EXPECT_EQ(ShownLists("builtinListContent"),
            (Names{"Animals", "Food", "Places", "Things", "People"}));
  EXPECT_TRUE(Checked("builtinListContent", "Animals"));
  EXPECT_FALSE(Checked("builtinListContent", "People"));
  ASSERT_TRUE(TapList("builtinListContent", "People"));
  EXPECT_TRUE(Checked("builtinListContent", "People"));
  ASSERT_TRUE(TapList("builtinListContent", "Animals"));
  EXPECT_FALSE(Checked("builtinListContent", "Animals"));
  // Switching on appends, so "People" lands behind "Tiere"; switching off removes "Animals" and
  // keeps the order of the rest. The hidden German entry survives both edits.
  EXPECT_EQ(settings().enabledBuiltinLists, (Names{"Food", "Places", "Things", "Tiere", "People"}));
}

TEST_F(WordListScreensTest, TheLastEnabledListCannotBeSwitchedOff) {
  // One enabled list in total, so the next switch-off would leave none. "Mine" is saved but not
  // enabled and does not count.
  settings().enabledBuiltinLists = {"Food"};
  auto mine = SaveList("Mine", "1");
  Open("BuiltinListsSettingsState");
  ASSERT_TRUE(TapList("builtinListContent", "Food"));
  EXPECT_EQ(Message(), "word_list_minimum");
  // The message only informs: there is a single way to close it and nothing to decide.
  EXPECT_FALSE(app.IsShown("cancelButton"));
  EXPECT_TRUE(Checked("builtinListContent", "Food"));
  ASSERT_TRUE(app.Tap("okButton"));
  EXPECT_EQ(Message(), "");
  // Switching on is free of the rule, even straight after a refusal.
  ASSERT_TRUE(TapList("builtinListContent", "Animals"));
  EXPECT_TRUE(Checked("builtinListContent", "Animals"));

  // The same rule on the custom screen, counting built-in and custom lists together.
  settings().enabledBuiltinLists.clear();
  // Written directly to the settings, past the screen's check. After the clear above, "Mine" is
  // the only enabled list of either kind.
  settings().ToggleCustomList(*mine);
  app.Tap("backButton");
  app.Tap("customListsButton");
  ASSERT_TRUE(TapList("customListContent", "Mine"));
  EXPECT_EQ(Message(), "word_list_minimum");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Mine-1"});
  app.Tap("okButton");
  // Now one built-in and one custom list are enabled, two in total, so switching "Mine" off leaves
  // one and is allowed.
  settings().enabledBuiltinLists = {"Food"};
  ASSERT_TRUE(TapList("customListContent", "Mine"));
  EXPECT_TRUE(settings().enabledCustomLists.empty());
  EXPECT_FALSE(Checked("customListContent", "Mine"));
}

TEST_F(WordListScreensTest, CustomListsFollowTheStoreAndTheSettings) {
  SaveList("Birds", "0");
  // Same name, other difficulty: the keys are "Birds-0" and "Birds-2", so this is a second list
  // and not an overwrite.
  SaveList("Birds", "2");
  Open("CustomListsSettingsState");
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Birds", "Birds"}));
  // The difficulty mark of each entry.
  Element* area = app.FindShown("customListContent");
  std::vector<std::string> marks;
  // The template that entries are made from sits among the children too and has to be skipped, or
  // it would add a mark of its own.
  for (const auto& child : area->children())
    if (!child->isTemplate())
      for (const char* m : {"difficultyEasy", "difficultyMedium", "difficultyHard"})
        if (child->Find(m)->active()) marks.push_back(m);
  EXPECT_EQ(marks, (Names{"difficultyEasy", "difficultyHard"}));

  // A change of the enabled lists made elsewhere moves the checkmark.
  settings().ToggleCustomList(*store->GetCustomList("Birds-2"));
  // The screen stays open and is not entered again, so the checkmark can only move if the screen
  // reacts to the change in the settings.
  std::vector<bool> checks;
  for (const auto& child : area->children())
    if (!child->isTemplate()) checks.push_back(child->Find("checkmarkImage")->active());
  EXPECT_EQ(checks, (std::vector<bool>{false, true}));
  EXPECT_TRUE(app.LogContains("listKey: Birds-2"));

  // A list added while away appears at the end on the next entry.
  app.Tap("backButton");
  SaveList("Apes", "1");
  app.Tap("customListsButton");
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Birds", "Birds", "Apes"}));
}

TEST_F(WordListScreensTest, EditModeDeletesAtOnceAndEndsWithTheLastList) {
  auto a = SaveList("Alpha", "0");
  SaveList("Beta", "1");
  settings().ToggleCustomList(*a);
  Open("CustomListsSettingsState");
  EXPECT_FALSE(app.IsShown("customListsEmptyText")) << "the hint is for an empty screen only";
  // This is the button inside an entry, shown in edit mode; "editModeButton" is the one that
  // starts the mode.
  EXPECT_FALSE(app.IsShown("editButton"));
  ASSERT_TRUE(app.Tap("editModeButton"));
  EXPECT_TRUE(app.IsShown("doneButton"));
  EXPECT_FALSE(app.IsShown("editModeButton"));
  EXPECT_FALSE(TapList("customListContent", "Alpha"));  // entries are not toggled in edit mode

  // Entries share the control name "deleteButton", so it is looked up inside the entry and not on
  // the whole screen.
  ASSERT_TRUE(app.Tap(Entry("customListContent", "Alpha")->Find("deleteButton")));
  EXPECT_EQ(ShownLists("customListContent"), Names{"Beta"});
  // The delete reaches the store, the saved record and the enabled lists in the same tap, with no
  // wait for the undo offer to run out.
  EXPECT_FALSE(store->IsListKeyInUse("Alpha-0"));
  EXPECT_FALSE(app.memoryPrefs.HasKey("Alpha-0"));
  EXPECT_TRUE(settings().enabledCustomLists.empty());
  EXPECT_TRUE(app.IsShown("doneButton"));

  ASSERT_TRUE(app.Tap(Entry("customListContent", "Beta")->Find("deleteButton")));
  EXPECT_TRUE(ShownLists("customListContent").empty());
  EXPECT_TRUE(app.IsShown("customListsEmptyText"))
      << "the last list gone, the screen says how to make one";
  // With no entry left, edit mode ends without a tap on Done, and its start button returns but
  // cannot be pressed.
  EXPECT_FALSE(app.IsShown("doneButton"));
  ASSERT_TRUE(app.IsShown("editModeButton"));
  EXPECT_FALSE(app.FindShown("editModeButton")->interactable());
  // Nothing is checked afterwards: one more step just has to run through with the list empty.
  app.Step();
}

// A delete offers Undo for five seconds: Undo puts the list back in its place, on again if it
// was on; after the five seconds, or on leaving, the delete stays.
TEST_F(WordListScreensTest, UndoAfterDeleteBringsTheListBackForFiveSeconds) {
  auto a = SaveList("Alpha", "0");
  SaveList("Beta", "1");
  SaveList("Gamma", "2");
  settings().ToggleCustomList(*a);
  Open("CustomListsSettingsState");
  EXPECT_FALSE(app.IsShown("customListsUndoBar"));
  ASSERT_TRUE(app.Tap("editModeButton"));
  ASSERT_TRUE(app.Tap(Entry("customListContent", "Alpha")->Find("deleteButton")));
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Beta", "Gamma"}));
  // The record is already gone while the offer stands, so Undo has to write it again and not
  // merely show the entry.
  EXPECT_FALSE(app.memoryPrefs.HasKey("Alpha-0"));
  ASSERT_TRUE(app.IsShown("customListsUndoBar"));
  EXPECT_EQ(app.FindShown("customListsUndoText")->textKey(), "custom_deleted");
  EXPECT_EQ(app.FindShown("customListsUndoText")->textArgs(), Names{"Alpha"});
  // 240 steps are four seconds, still inside the offer.
  app.Step(60 * 4);
  ASSERT_TRUE(app.Tap("undoButton"));
  EXPECT_FALSE(app.IsShown("customListsUndoBar"));
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Alpha", "Beta", "Gamma"}));
  // "Alpha" returns to index 0 and not to the end, where a newly saved list would go.
  EXPECT_EQ(store->listKeys, (Names{"Alpha-0", "Beta-1", "Gamma-2"}));
  EXPECT_EQ(settings().enabledCustomLists, Names{"Alpha-0"});
  EXPECT_TRUE(Checked("customListContent", "Alpha"));
  EXPECT_TRUE(app.IsShown("deleteButton")) << "still in edit mode";
  // A fresh load from the same preferences shows that Undo saved the list and its place, not just
  // the copy in memory.
  auto reloaded = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(reloaded->listKeys, (Names{"Alpha-0", "Beta-1", "Gamma-2"}));

  // A second delete replaces the first one's offer; five seconds later the bar is gone for good.
  ASSERT_TRUE(app.Tap(Entry("customListContent", "Beta")->Find("deleteButton")));
  // Deleting "Gamma" makes the loss of "Beta" final, as there is one offer at a time.
  ASSERT_TRUE(app.Tap(Entry("customListContent", "Gamma")->Find("deleteButton")));
  EXPECT_EQ(app.FindShown("customListsUndoText")->textArgs(), Names{"Gamma"});
  // 302 steps: five seconds and two steps more, just past the end of the offer.
  app.Step(60 * 5 + 2);
  EXPECT_FALSE(app.IsShown("customListsUndoBar"));
  EXPECT_EQ(store->listKeys, (Names{"Alpha-0"}));

  // Leaving ends the offer too.
  ASSERT_TRUE(app.Tap(Entry("customListContent", "Alpha")->Find("deleteButton")));
  app.Tap("backButton");
  app.Tap("customListsButton");
  EXPECT_FALSE(app.IsShown("customListsUndoBar"));
  EXPECT_TRUE(store->listKeys.empty());
  app.Step();
}

TEST_F(WordListScreensTest, DoneAndLeavingEndEditMode) {
  SaveList("Alpha", "0");
  Open("CustomListsSettingsState");
  app.Tap("editModeButton");
  EXPECT_TRUE(app.IsShown("deleteButton"));
  app.Tap("doneButton");
  EXPECT_FALSE(app.IsShown("deleteButton"));
  EXPECT_TRUE(TapList("customListContent", "Alpha"));
  // Every way out ends edit mode: on return no entry has edit controls, a list made meanwhile
  // neither, and every entry toggles.
  const struct {
    const char* way;
    // Has to end on the custom lists screen again, since the checks after it are the same for each
    // row.
    std::function<void()> leaveAndReturn;
  } ways[] = {
      {"back",
       [&] {
         app.Tap("backButton");
         app.Tap("customListsButton");
       }},
      {"new list",
       [&] {
         app.Tap("newButton");
         app.Type("listNameInput", "Gamma");
         // Five distinct words are the least a valid list can have; with fewer the save would not
         // go through.
         app.Type("wordListInput", "one,two,three,four,five");
         app.Tap("saveButton");
         app.Tap("okButton");
         app.Tap("backButton");
       }},
      {"main",
       [&] {
         app.Tap("mainButton");
         Open("CustomListsSettingsState");
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // Also proves the previous way out gave the start button back, for the mode is entered anew in
    // each round.
    ASSERT_TRUE(app.Tap("editModeButton"));
    w.leaveAndReturn();
    ASSERT_EQ(Current(), "CustomListsSettingsState");
    EXPECT_FALSE(app.IsShown("deleteButton"));
    EXPECT_FALSE(app.IsShown("doneButton"));
    EXPECT_TRUE(app.IsShown("editModeButton"));
    // From the second round on this includes "Gamma", made while edit mode had been on. Only the
    // tap's arrival counts here; the checkmarks flip from round to round.
    for (const std::string& name : ShownLists("customListContent"))
      EXPECT_TRUE(TapList("customListContent", name)) << name;
  }
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Alpha", "Gamma"}));
}

}  // namespace
}  // namespace hg::test
