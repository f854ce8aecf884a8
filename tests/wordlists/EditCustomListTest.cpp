// The custom list editor: the save cases, the cleaning of the words, key changes and the
// unsaved-changes question, driven through the screens.
#include <gtest/gtest.h>

#include "ScreenRig.h"

namespace hg::test {
namespace {

using Names = std::vector<std::string>;

class EditCustomListTest : public ScreenRig {
 protected:
  void NewList() {
    Open("CustomListsSettingsState");
    ASSERT_TRUE(app.Tap("newButton"));
    ASSERT_EQ(Current(), "EditCustomListSettingsState");
  }
  void EditList(const std::string& name) {
    Open("CustomListsSettingsState");
    ASSERT_TRUE(app.Tap("editModeButton"));
    Element* entry = Entry("customListContent", name);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(app.Tap(entry->Find("editButton")));
    ASSERT_EQ(Current(), "EditCustomListSettingsState");
  }
  // Types and saves; returns the message shown, and closes it.
  std::string Save(const std::string& name, const std::string& words) {
    app.Type("listNameInput", name);
    app.Type("wordListInput", words);
    app.Tap("saveButton");
    const std::string shown = Message();
    app.Tap("okButton");
    return shown;
  }
  std::string Stored(const std::string& key) {
    const WordListData* d = store->GetCustomList(key);
    return d ? d->wordlist : "<none>";
  }
};

TEST_F(EditCustomListTest, NameAndWordRules) {
  const struct {
    const char* name;
    const char* words;
    const char* message;
    const char* key;     // stored under, when saved
    const char* stored;  // the stored word text
  } cases[] = {
      {"A", "one,two,three,four,five", "list_save_success", "A-0", "one,two,three,four,five"},
      {"   ", "one,two,three,four,five", "list_validate_failed", nullptr, nullptr},
      {"Four", "one,two,three,four", "list_validate_failed", nullptr, nullptr},
      {"Five", "one,two,three,four,five", "list_save_success", "Five-0", "one,two,three,four,five"},
      {"  Mixed  ",
       " b ,a\nb,,c\r\nd\n"
       "abcdefghijklmnopqrstu"
       ",e,a",
       "list_save_success", "Mixed-0", "b,a,c,d,e"},
      {"Twenty", "abcdefghijklmnopqrst,b,c,d,e", "list_save_success", "Twenty-0",
       "abcdefghijklmnopqrst,b,c,d,e"},
  };
  for (const auto& c : cases) {
    NewList();
    EXPECT_EQ(Save(c.name, c.words), c.message) << c.name;
    if (c.key) EXPECT_EQ(Stored(c.key), c.stored) << c.name;
    // Leave without the question.
    app.Type("listNameInput", "");
    app.Type("wordListInput", "");
    if (!c.key) {
      app.Tap("backButton");
      EXPECT_EQ(Current(), "CustomListsSettingsState");
    }
    while (!fsm->stateStack.empty()) fsm->PopState(false);
  }
  EXPECT_EQ(store->listKeys, (Names{"A-0", "Five-0", "Mixed-0", "Twenty-0"}));
  EXPECT_TRUE(app.LogContains("listName.Length 5"));  // "Mixed", trimmed
  EXPECT_TRUE(app.LogContains("List name is invalid"));
  EXPECT_TRUE(app.LogContains("WordList is invalid"));
  // A new list is saved with its "Use in games" switch on, as it starts.
  EXPECT_EQ(settings().enabledCustomLists, (Names{"A-0", "Five-0", "Mixed-0", "Twenty-0"}));
}

// After a save the editor says what it left out of the words and why; nothing is said when all
// words were kept. (English table: the rig resolves keys to the shipped texts.)
TEST_F(EditCustomListTest, SavingSaysWhatWasLeftOut) {
  const std::string long21(21, 'x');
  const struct {
    std::string words;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\nc\nd\ne", {}},
      {"a\nb\nc\nd\ne\n" + long21 + "\n" + long21 + "\nb",
       {"2 left out: longer than 20 letters", "1 left out: already in the list"}},
      {"a,b\nc\nd\ne", {"1 line held a comma and was split into words"}},
      {"a,b\nc,d\ne", {"2 lines held a comma and were split into words"}},
      {"a\nb\n" + long21, {"1 left out: longer than 20 letters"}},  // too few words: refused
  };
  for (const auto& c : cases) {
    NewList();
    Save("Note " + std::to_string(&c - cases), c.words);
    std::string expected;
    for (const std::string& l : c.lines) expected += (expected.empty() ? "" : "\n") + l;
    EXPECT_EQ(app.IsShown("leftOutText"), !c.lines.empty()) << c.words;
    if (!c.lines.empty()) EXPECT_EQ(app.FindShown("leftOutText")->text(), expected) << c.words;
    app.Type("listNameInput", "");
    app.Type("wordListInput", "");
    while (!fsm->stateStack.empty()) fsm->PopState(false);
  }
  NewList();
  EXPECT_FALSE(app.IsShown("leftOutText")) << "a new list starts without the last note";
}

// A name longer than the cap is cut as it is typed, and the count beside it follows.
TEST_F(EditCustomListTest, TheNameIsCappedWithACountAsOneTypes) {
  Open("CustomListsSettingsState");
  EXPECT_TRUE(app.IsShown("customListsEmptyText"))
      << "no list yet: the screen says how to make one";
  NewList();
  EXPECT_EQ(app.FindShown("listNameCountText")->textArgs(), (Names{"0", "40"}));
  app.Type("listNameInput", "Birds");
  EXPECT_EQ(app.FindShown("listNameCountText")->textArgs(), (Names{"5", "40"}));
  app.Type("listNameInput", std::string(237, 'n'));
  app.Step();
  EXPECT_EQ(app.FindShown("listNameInput")->value(), std::string(40, 'n'));
  EXPECT_EQ(app.FindShown("listNameCountText")->textArgs(), (Names{"40", "40"}));
  EXPECT_EQ(Save(std::string(41, 'm'), "a,b,c,d,e"), "list_save_success");
  EXPECT_EQ(store->listKeys, (Names{std::string(40, 'm') + "-0"}));
}

TEST_F(EditCustomListTest, NewListWithATakenKeyIsRefusedAndStaysNew) {
  SaveList("Birds", "0");
  NewList();
  EXPECT_EQ(Save("Birds", "a,b,c,d,e"), "list_save_failed");
  EXPECT_TRUE(app.LogContains("List name is already used"));
  EXPECT_EQ(Stored("Birds-0"), "one,two,three,four,five");
  // The next save is again a new list: at Medium it is a list of its own.
  app.Tap("difficultyButton");
  EXPECT_EQ(Save("Birds", "a,b,c,d,e"), "list_save_success");
  EXPECT_EQ(store->listKeys, (Names{"Birds-0", "Birds-1"}));
  EXPECT_TRUE(app.IsShown("wordCountText"));
  EXPECT_EQ(app.FindShown("wordCountText")->textArgs(), Names{"5"});
  // Further saves edit that list.
  EXPECT_EQ(Save("Birds", "a,b,c,d,e,f"), "list_save_success");
  EXPECT_EQ(Stored("Birds-1"), "a,b,c,d,e,f");
  EXPECT_EQ(store->listKeys, (Names{"Birds-0", "Birds-1"}));
}

// A save cut short between the list's write and the index's leaves a list nobody sees. Saving
// that name again from the editor stores the player's new words and shows them; the hidden one
// is kept aside.
TEST_F(EditCustomListTest, ASaveCutShortDoesNotCostTheNextSavesWords) {
  app.memoryPrefs.SetString("Birds-0", R"({"dhuid":"","listname":"Birds","authname":"",)"
                                       R"("difficulty":"0","category":"","Language":"",)"
                                       R"("wordlist":"old,ones,c,d,e"})");
  NewList();
  EXPECT_EQ(Save("Birds", "owl\nhawk\ncrow\nwren\nkite"), "list_save_success");
  EXPECT_EQ(Stored("Birds-0"), "owl,hawk,crow,wren,kite");
  EXPECT_NE(app.memoryPrefs.GetString("Birds-0.replaced", "").find("old,ones"), std::string::npos);
  app.Tap("backButton");
  EXPECT_EQ(ShownLists("customListContent"), Names{"Birds"});
  auto reloaded = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(reloaded->GetCustomList("Birds-0")->wordlist, "owl,hawk,crow,wren,kite");
}

TEST_F(EditCustomListTest, OpeningShowsOneWordPerLineAndLeavesAtOnce) {
  SaveList("Birds", "2", "owl,hawk,crow,wren,kite");
  EditList("Birds");
  EXPECT_EQ(app.FindShown("listNameInput")->value(), "Birds");
  EXPECT_EQ(app.FindShown("wordListInput")->value(), "owl\nhawk\ncrow\nwren\nkite");
  EXPECT_EQ(app.FindShown("difficultyText")->textArgs(), Names{"2"});
  EXPECT_EQ(app.FindShown("difficultyButton")->color(), root->GetDifficultyColor(Difficulty::Hard));
  EXPECT_FALSE(app.IsShown("mainButton"));
  ASSERT_TRUE(app.Tap("backButton"));
  EXPECT_EQ(Current(), "CustomListsSettingsState");
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(app.IsShown("mainButton"));
  EXPECT_FALSE(app.IsShown("saveButton"));
}

TEST_F(EditCustomListTest, ChangingTheDifficultyMovesTheEnabledKey) {
  auto birds = SaveList("Birds", "0");
  SaveList("Apes", "1");
  settings().ToggleCustomList(*birds);
  EditList("Birds");
  app.Tap("difficultyButton");
  app.Tap("difficultyButton");
  app.Tap("saveButton");
  EXPECT_EQ(Message(), "list_save_success");
  EXPECT_TRUE(app.LogContains("Difficulty changed! 0 != 2"));
  app.Tap("okButton");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-2"});
  EXPECT_EQ(store->listKeys, (Names{"Apes-1", "Birds-2"}));
  EXPECT_FALSE(app.memoryPrefs.HasKey("Birds-0"));
  // The custom screen shows it once, at the end, checked.
  app.Tap("backButton");
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Apes", "Birds"}));
  EXPECT_TRUE(Checked("customListContent", "Birds"));
}

TEST_F(EditCustomListTest, RenamingOntoATakenKeyChangesNothing) {
  SaveList("Birds", "0");
  SaveList("Apes", "0");
  EditList("Birds");
  app.Type("listNameInput", "Apes");
  app.Tap("saveButton");
  EXPECT_EQ(Message(), "list_save_failed");
  EXPECT_EQ(store->listKeys, (Names{"Birds-0", "Apes-0"}));
  EXPECT_EQ(store->GetCustomList("Birds-0")->listname, "Birds");
}

TEST_F(EditCustomListTest, RenamedListAppearsOnceUnderItsNewName) {
  SaveList("Birds", "0");
  SaveList("Apes", "1");
  EditList("Birds");
  EXPECT_EQ(Save("Fowl", "owl,hawk,crow,wren,kite"), "list_save_success");
  app.Tap("backButton");
  ASSERT_EQ(Current(), "CustomListsSettingsState");
  EXPECT_EQ(ShownLists("customListContent"), (Names{"Apes", "Fowl"}));
  // The list was off, and its switch said so: under its new key it is still off.
  EXPECT_TRUE(settings().enabledCustomLists.empty());
}

// The editor's "Use in games" switch. For a new list it is what the first save does (on unless
// switched off); for a stored list it switches the list at once, as its checkmark on My lists
// does, follows that checkmark, and goes with the list to a new key. The title says whether the
// list is new.
TEST_F(EditCustomListTest, TheUseInGamesSwitch) {
  auto on = [this] {
    return app.FindShown("useInGamesButton")->sprite() == "images/ui/toggle_on.svg";
  };
  auto title = [this] { return app.FindShown("title")->textKey(); };
  NewList();
  EXPECT_EQ(title(), "editor_new_title");
  EXPECT_TRUE(on());
  app.Tap("useInGamesButton");
  EXPECT_FALSE(on());
  EXPECT_EQ(Save("Birds", "owl,hawk,crow,wren,kite"), "list_save_success");
  EXPECT_EQ(title(), "editor_title");
  EXPECT_TRUE(settings().enabledCustomLists.empty()) << "saved switched off";
  app.Tap("useInGamesButton");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-0"}) << "stored: at once";
  app.Tap("backButton");
  EXPECT_TRUE(Checked("customListContent", "Birds"));

  // A refused first save keeps what the switch says for the next one.
  NewList();
  app.Tap("useInGamesButton");
  EXPECT_EQ(Save("Birds", "a,b,c,d,e"), "list_save_failed");
  EXPECT_EQ(title(), "editor_new_title");
  EXPECT_FALSE(on());
  app.Tap("difficultyButton");
  EXPECT_EQ(Save("Birds", "a,b,c,d,e"), "list_save_success");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-0"});
  app.Tap("backButton");

  // An existing list: the switch shows and changes its state, and a save keeps it.
  settings().enabledBuiltinLists.clear();
  EditList("Birds");
  EXPECT_EQ(title(), "editor_title");
  EXPECT_TRUE(on());
  app.Tap("useInGamesButton");
  EXPECT_EQ(Message(), "word_list_minimum") << "the one list in play stays on";
  app.Tap("okButton");
  EXPECT_TRUE(on());
  settings().ToggleCustomList(*store->GetCustomList("Birds-1"));
  EXPECT_EQ(settings().enabledCustomLists, (Names{"Birds-0", "Birds-1"}));
  app.Tap("useInGamesButton");
  EXPECT_FALSE(on());
  EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-1"});
  EXPECT_EQ(Save("Birds", "owl,hawk,crow,wren,kite,swan"), "list_save_success");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-1"}) << "the save keeps it off";
  settings().ToggleCustomList(*store->GetCustomList("Birds-0"));  // on elsewhere: followed
  EXPECT_TRUE(on());
  // A move to a new key takes the state along, on or off.
  EXPECT_EQ(Save("Fowl", "owl,hawk,crow,wren,kite,swan"), "list_save_success");
  EXPECT_EQ(settings().enabledCustomLists, (Names{"Birds-1", "Fowl-0"}));
  app.Tap("useInGamesButton");
  EXPECT_FALSE(on());
  app.Tap("difficultyButton");
  EXPECT_EQ(Save("Fowl", "owl,hawk,crow,wren,kite,swan"), "list_save_success");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-1"});
  EXPECT_EQ(store->listKeys, (Names{"Birds-1", "Fowl-1"}));
  EXPECT_FALSE(on());
}

// A save that cannot be written leaves the list as it was: in memory, in the store, on screen and
// among the enabled lists. A rename writes the new list, then the index, then drops the old
// value, so that a process killed at any point leaves the old or the new list.
TEST_F(EditCustomListTest, AFailedSaveOfAnEditedListKeepsItAsItWas) {
  const struct {
    const char* what;
    const char* failingKey;
    const char* name;
  } cases[] = {
      {"rename, the index write fails", CustomListsDatastore::CustomListsDatastoreKey, "Fowl"},
      {"rename, the new list's write fails", "Fowl-0", "Fowl"},
      {"same name, the list's write fails", "Birds-0", "Birds"},
  };
  auto birds = SaveList("Birds", "0", "owl,hawk,crow,wren,kite");
  SaveList("Apes", "1");
  settings().ToggleCustomList(*birds);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditList("Birds");
    app.memoryPrefs.failWritesTo = {c.failingKey};
    EXPECT_EQ(Save(c.name, "one,two,three,four,five"), "list_save_failed");
    app.memoryPrefs.failWritesTo.clear();
    EXPECT_EQ(store->listKeys, (Names{"Birds-0", "Apes-1"}));
    ASSERT_EQ(store->GetCustomList("Birds-0"), birds.get());
    EXPECT_EQ(birds->listname, "Birds");
    EXPECT_EQ(birds->wordlist, "owl,hawk,crow,wren,kite");
    EXPECT_EQ(store->GetCustomList("Fowl-0"), nullptr);
    EXPECT_EQ(settings().enabledCustomLists, Names{"Birds-0"});
    auto reloaded = CustomListsDatastore::Load(app.memoryPrefs, app.files);
    EXPECT_EQ(reloaded->listKeys, (Names{"Birds-0", "Apes-1"}));
    EXPECT_EQ(reloaded->GetCustomList("Birds-0")->wordlist, "owl,hawk,crow,wren,kite");
    app.Tap("backButton");
    app.Tap("okButton");  // leave without saving
  }
  // With writes working the rename goes through, the old value gone.
  EditList("Birds");
  EXPECT_EQ(Save("Fowl", "one,two,three,four,five"), "list_save_success");
  EXPECT_EQ(store->listKeys, (Names{"Apes-1", "Fowl-0"}));
  EXPECT_FALSE(app.memoryPrefs.HasKey("Birds-0"));
  EXPECT_EQ(settings().enabledCustomLists, Names{"Fowl-0"});
}

TEST_F(EditCustomListTest, UnsavedChangesAsk) {
  SaveList("Birds", "0", "owl,hawk,crow,wren,kite");
  // A change of difficulty alone leaves without asking and without saving.
  EditList("Birds");
  app.Tap("difficultyButton");
  app.Tap("backButton");
  EXPECT_EQ(Current(), "CustomListsSettingsState");
  EXPECT_EQ(store->listKeys, Names{"Birds-0"});

  EditList("Birds");
  app.Type("wordListInput", "owl\nhawk\ncrow\nwren\nkite\nswan");
  app.Tap("backButton");
  EXPECT_EQ(Message(), "list_unsaved_changes");
  EXPECT_TRUE(app.IsShown("cancelButton"));
  app.Tap("cancelButton");
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Current(), "EditCustomListSettingsState");
  app.Tap("backButton");
  app.Tap("okButton");
  EXPECT_EQ(Current(), "CustomListsSettingsState");
  EXPECT_EQ(Stored("Birds-0"), "owl,hawk,crow,wren,kite");

  // Right after a save nothing is unsaved, however the input was cleaned: blanks around the name
  // and the words, commas, repeats, empty lines, a word too long to keep.
  EditList("Birds");
  EXPECT_EQ(Save(" Birds ", "owl , hawk\ncrow\n\nwren\nkite\nowl\n" + std::string(21, 'x')),
            "list_save_success");
  EXPECT_EQ(Stored("Birds-0"), "owl,hawk,crow,wren,kite");
  app.Tap("backButton");
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Current(), "CustomListsSettingsState");
  // A change the save would keep still asks, for the words and for the name alike.
  for (const auto& [name, words] : {std::pair<std::string, std::string>{"Birds", "owl\nhawk"},
                                    {"Fowl", "owl\nhawk\ncrow\nwren\nkite"}}) {
    EditList("Birds");
    app.Type("listNameInput", name);
    app.Type("wordListInput", words);
    app.Tap("backButton");
    EXPECT_EQ(Message(), "list_unsaved_changes") << name << " / " << words;
    app.Tap("cancelButton");
    app.Tap("backButton");
    app.Tap("okButton");
  }
  EXPECT_EQ(Current(), "CustomListsSettingsState");

  // A new list with something typed asks too.
  app.Tap("newButton");
  app.Type("listNameInput", "x");
  app.Tap("backButton");
  EXPECT_EQ(Message(), "list_unsaved_changes");
}

}  // namespace
}  // namespace hg::test
