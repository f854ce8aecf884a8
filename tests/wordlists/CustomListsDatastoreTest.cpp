// The custom list store: save, overwrite, delete, the index order, and load with repair.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessApp.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/LegacyCustomWordListImporter.h"

namespace hg {
namespace {

// Checks that the store keeps three things in step: the lists in memory, the index text under one
// preference key, and each list's value under its own key. The store tests fill or seed the
// in-memory preferences, call Load, change lists through the store, then compare its view with the
// raw preference text. A second Load on the same preferences plays the next start of the app, so
// it shows what was really stored. Write failures are switched on in the preferences after Load.
// The records come from List, whose default of five words serves where the words don't matter.
std::shared_ptr<WordListData> List(const std::string& name, const std::string& difficulty,
                                   const std::string& words = "a,b,c,d,e") {
  auto d = std::make_shared<WordListData>();
  d->listname = name;
  d->difficulty = difficulty;
  d->wordlist = words;
  return d;
}

// GoogleTest builds a new fixture object for each test, so values stored by one test never reach
// another.
class CustomListsDatastoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs().SetInt(LegacyCustomWordListImporter::importKey, 1);  // no legacy import here
  }
  Preferences& prefs() { return app.memoryPrefs; }
  std::string Index() { return prefs().GetString(CustomListsDatastore::CustomListsDatastoreKey); }
  HeadlessApp app;
};

TEST_F(CustomListsDatastoreTest, FirstStartWritesAnEmptyIndex) {
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  // Load itself writes the empty index when none is stored; no save is needed first.
  EXPECT_EQ(Index(), R"({"listKeys":[]})");
  EXPECT_EQ(store->ListCount(), 0);
}

TEST_F(CustomListsDatastoreTest, SameNameAtTwoDifficultiesGivesTwoLists) {
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_TRUE(store->SaveCustomList(List("Animals", "0"), false));
  // The key is the name, a hyphen and the difficulty, so "Animals" at "0" and at "2" don't
  // collide. The second argument says whether a list already under the key may be replaced.
  EXPECT_TRUE(store->SaveCustomList(List("Animals", "2"), false));
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"Animals-0", "Animals-2"}));
  EXPECT_EQ(Index(), R"({"listKeys":["Animals-0","Animals-2"]})");
  // Pins the stored text exactly: field names, their order, and unset fields written as empty
  // strings. Renaming or reordering a field fails here.
  EXPECT_EQ(prefs().GetString("Animals-2"),
            R"({"dhuid":"","listname":"Animals","authname":"","difficulty":"2","category":"",)"
            R"("Language":"","wordlist":"a,b,c,d,e"})");
}

TEST_F(CustomListsDatastoreTest, OverwriteReplacesInPlaceAndRefusalChangesNothing) {
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  auto first = List("A", "0", "one");
  store->SaveCustomList(first, false);
  store->SaveCustomList(List("B", "1"), false);
  const std::string before = prefs().GetString("A-0");

  // The key A-0 is listed and replacing isn't allowed, so neither the stored text nor the record
  // in memory may change.
  EXPECT_FALSE(store->SaveCustomList(List("A", "0", "two"), false));
  EXPECT_EQ(prefs().GetString("A-0"), before);
  EXPECT_EQ(store->GetCustomList("A-0"), first.get());

  auto second = List("A", "0", "three");
  EXPECT_TRUE(store->SaveCustomList(second, true));
  // A-0 stays ahead of B-1: replacing doesn't remove the key and append it again.
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"A-0", "B-1"}));
  EXPECT_EQ(store->GetCustomList("A-0"), second.get());  // the caller's record, not a copy
  EXPECT_NE(prefs().GetString("A-0").find("three"), std::string::npos);
}

// A list value the index lacks: left by an index that could not be read, or by a process killed
// after the list was written and before the index was. Nobody sees it, so it must not hold its
// name: a save of that name lists it again (nothing lost), an unreadable one is kept aside.
TEST(CustomListsDatastoreOrphans, AStoredListTheIndexLacksIsAdoptedBySavingItsName) {
  // Each case seeds an index and a value under Animals-1, then saves a new list of that name
  // without leave to replace.
  struct Case {
    const char* what;
    std::string index;
    std::string stored;  // under "Animals-1"
    bool saved;          // what SaveCustomList(new list, false) returns
    const char* words;   // of the list then shown under Animals-1
  };
  // The first index is cut off after its comma and can't be parsed; the second is valid but empty.
  // In both, the readable old list wins and the save returns false, though the list is listed
  // afterwards. Only the unreadable value gives way to the new words.
  const Case cases[] = {
      {"after an unreadable index", R"({"listKeys":["Animals-1",)",
       List("Animals", "1", "old,words")->Serialize(), false, "old,words"},
      {"after a kill between the two writes", R"({"listKeys":[]})",
       List("Animals", "1", "old,words")->Serialize(), false, "old,words"},
      {"an unreadable value", R"({"listKeys":[]})", "{not json", true, "a,b,c,d,e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessApp fresh;
    MemoryPreferences& p = fresh.memoryPrefs;
    // These cases don't use the fixture, so each fresh app needs the import mark set before Load.
    p.SetInt(LegacyCustomWordListImporter::importKey, 1);
    p.SetString(CustomListsDatastore::CustomListsDatastoreKey, c.index);
    p.SetString("Animals-1", c.stored);
    auto store = CustomListsDatastore::Load(fresh.memoryPrefs, fresh.files);
    // Load goes by the index alone and doesn't search the preferences for unlisted values.
    EXPECT_EQ(store->ListCount(), 0);
    EXPECT_EQ(store->SaveCustomList(List("Animals", "1"), false), c.saved);
    ASSERT_TRUE(store->IsListKeyInUse("Animals-1"));
    EXPECT_EQ(store->GetCustomList("Animals-1")->wordlist, c.words);
    // The index on disk names it too: the next start shows it.
    auto next = CustomListsDatastore::Load(fresh.memoryPrefs, fresh.files);
    ASSERT_NE(next->GetCustomList("Animals-1"), nullptr);
    EXPECT_EQ(next->GetCustomList("Animals-1")->wordlist, c.words);
  }
}

TEST_F(CustomListsDatastoreTest, AFailedIndexWriteLeavesMemoryAsStored) {
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  ASSERT_TRUE(store->SaveCustomList(List("Kept", "0"), false));
  // Only the index key fails, so the list's own value can still be written. The save must then
  // report failure and leave the list out of memory.
  app.memoryPrefs.failWritesTo = {CustomListsDatastore::CustomListsDatastoreKey};

  EXPECT_FALSE(store->SaveCustomList(List("New", "1"), false));
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"Kept-0"}));
  EXPECT_EQ(store->GetCustomList("New-1"), nullptr);
  // Adding several lists is all or nothing here: when the index can't be written, neither One-0
  // nor Two-2 stays listed.
  EXPECT_FALSE(store->AddCustomLists({List("One", "0"), List("Two", "2")}));
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"Kept-0"}));
  EXPECT_EQ(store->ListCount(), 1);
  // Replacing a listed list needs no index write and succeeds.
  EXPECT_TRUE(store->SaveCustomList(List("Kept", "0", "f,g,h,i,j"), true));

  app.memoryPrefs.failWritesTo.clear();
  // The earlier failed attempt must not hold the name: the same save succeeds once writes work.
  EXPECT_TRUE(store->SaveCustomList(List("New", "1"), false));
  auto next = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(next->listKeys, (std::vector<std::string>{"Kept-0", "New-1"}));
  EXPECT_EQ(next->GetCustomList("Kept-0")->wordlist, "f,g,h,i,j");
}

TEST_F(CustomListsDatastoreTest, DeleteOutsideTheIndexKeepsTheIndexText) {
  // The extra spaces are deliberate. A rewritten index has none, so comparing the text reveals
  // even a rewrite with the same keys.
  prefs().SetString(CustomListsDatastore::CustomListsDatastoreKey, R"({ "listKeys": ["A-0"] })");
  prefs().SetString("A-0", List("A", "0")->Serialize());
  prefs().SetString("Z-3", List("Z", "3")->Serialize());
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);

  // Deletion goes by name and difficulty, so a freshly built record will do. The unlisted value is
  // removed and the index isn't rewritten.
  store->DeleteCustomList(*List("Z", "3"));
  EXPECT_FALSE(prefs().HasKey("Z-3"));
  EXPECT_EQ(Index(), R"({ "listKeys": ["A-0"] })");

  store->DeleteCustomList(*List("A", "0"));
  EXPECT_FALSE(prefs().HasKey("A-0"));
  EXPECT_EQ(Index(), R"({"listKeys":[]})");
  EXPECT_EQ(store->ListCount(), 0);
}

TEST_F(CustomListsDatastoreTest, LoadDropsVanishedListsAndKeepsTheOrder) {
  // The surviving keys are not in alphabetical order, so sorting them would fail the test. One
  // missing list sits in the middle and one at the end.
  prefs().SetString(CustomListsDatastore::CustomListsDatastoreKey,
                    R"({"listKeys":["C-0","Gone-1","A-2","Gone-3"]})");
  prefs().SetString("C-0", List("C", "0")->Serialize());
  prefs().SetString("A-2", List("A", "2")->Serialize());
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"C-0", "A-2"}));
  // The repair is written back during Load, not left until the next save.
  EXPECT_EQ(Index(), R"({"listKeys":["C-0","A-2"]})");
  ASSERT_NE(store->GetCustomList("A-2"), nullptr);
  EXPECT_EQ(store->GetCustomList("A-2")->listname, "A");
  EXPECT_EQ(store->GetCustomList("Gone-1"), nullptr);
}

TEST_F(CustomListsDatastoreTest, StoredEntitiesAndLineFeedsAreDecodedAtTheNextStart) {
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  store->SaveCustomList(List("Sayings", "1", "it&#039;s\nok,&quot;hi&quot;"), false);
  // Saving keeps the text as given; only Load decodes it. The same list can therefore read
  // differently before and after a restart: here the line feed becomes a comma and the entities
  // become quote marks.
  EXPECT_EQ(store->GetCustomList("Sayings-1")->wordlist, "it&#039;s\nok,&quot;hi&quot;");
  auto next = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(next->GetCustomList("Sayings-1")->wordlist, "it's,ok,\"hi\"");
}

TEST_F(CustomListsDatastoreTest, UnreadableIndexIsKeptAndTheStartGoesOn) {
  const std::string broken = R"({"listKeys":["A-0",)";
  prefs().SetString(CustomListsDatastore::CustomListsDatastoreKey, broken);
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(store->ListCount(), 0);
  // A fresh empty index replaces the broken text, which moves to the backup key.
  EXPECT_EQ(Index(), R"({"listKeys":[]})");
  EXPECT_EQ(prefs().GetString("CustomListsDatastore.unreadable"), broken);
  EXPECT_TRUE(app.LogContains("kept it under CustomListsDatastore.unreadable"));
  EXPECT_TRUE(store->SaveCustomList(List("New", "0"), false));
}

TEST_F(CustomListsDatastoreTest, IndexOfTheWrongShapeCountsAsUnreadable) {
  // All three are valid JSON of the wrong shape: an array at the top, a string in place of the key
  // array, and a number as a key. The preferences carry over between rounds, so the backups pile
  // up.
  for (const char* text : {R"([])", R"({"listKeys":"A-0"})", R"({"listKeys":[1]})"}) {
    prefs().SetString(CustomListsDatastore::CustomListsDatastoreKey, text);
    auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
    EXPECT_EQ(Index(), R"({"listKeys":[]})") << text;
  }
  // Each unreadable text gets a backup key of its own.
  EXPECT_EQ(prefs().GetString("CustomListsDatastore.unreadable"), "[]");
  // The first backup takes the plain name and numbering starts at 2; an earlier backup is never
  // overwritten here.
  EXPECT_EQ(prefs().GetString("CustomListsDatastore.unreadable2"), R"({"listKeys":"A-0"})");
  EXPECT_EQ(prefs().GetString("CustomListsDatastore.unreadable3"), R"({"listKeys":[1]})");
}

TEST_F(CustomListsDatastoreTest, UnreadableListIsKeptAndTheOthersLoad) {
  prefs().SetString(CustomListsDatastore::CustomListsDatastoreKey,
                    R"({"listKeys":["A-0","Bad-1","C-2"]})");
  prefs().SetString("A-0", List("A", "0")->Serialize());
  prefs().SetString("Bad-1", "{not json");
  prefs().SetString("C-2", List("C", "2")->Serialize());
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"A-0", "C-2"}));
  EXPECT_EQ(prefs().GetString("Bad-1.unreadable"), "{not json");
  // The bad value is moved, not copied.
  EXPECT_FALSE(prefs().HasKey("Bad-1"));
  EXPECT_TRUE(
      app.LogContains("Could not read the stored value Bad-1; kept it under Bad-1.unreadable"));
  // The key is free again for a list of that name.
  EXPECT_TRUE(store->SaveCustomList(List("Bad", "1"), false));
}

TEST_F(CustomListsDatastoreTest, FailedWriteIsNotReportedAsSaved) {
  auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  // Set after Load, because the first start has to write its index. Unlike failWritesTo, this
  // isn't limited to named keys.
  app.memoryPrefs.failWrites = true;
  EXPECT_FALSE(store->SaveCustomList(List("A", "0"), false));
  // A list that couldn't be stored must not appear in memory, or it would vanish at the next
  // start.
  EXPECT_EQ(store->ListCount(), 0);
  EXPECT_TRUE(store->listKeys.empty());
}

TEST(CustomListsDatastoreRules, ListNameNeedsTwoCharacters) {
  // Length counts characters, not bytes: "\xC3\xA4" is two bytes of UTF-8 but one character, so it
  // is refused, while two such characters pass. Blanks count too, since this check doesn't trim.
  const struct {
    const char* name;
    bool valid;
  } cases[] = {{"", false},  {"a", false},        {"ab", true},
               {"  ", true}, {"\xC3\xA4", false}, {"\xC3\xA4\xC3\xB6", true}};
  for (const auto& c : cases)
    EXPECT_EQ(CustomListsDatastore::IsListNameValid(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace hg
