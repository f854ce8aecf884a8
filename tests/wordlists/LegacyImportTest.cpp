// The one-time import of an earlier version's lists from boxes/settings.box and <entry>.csv files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/headless/HeadlessApp.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/LegacyCustomWordListImporter.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

std::string MakeTempDir() {
  // mkdtemp writes the generated name over the X characters in place, so it needs a mutable
  // buffer, and tmpl afterwards holds the real path.
  std::string tmpl = (fs::temp_directory_path() / "hushgrove-legacy-XXXXXX").string();
  return mkdtemp(tmpl.data()) ? tmpl : "";
}

// The persistent data directory is <root>/data so that a file can lie just outside it.
class LegacyImportTest : public ::testing::Test {
 protected:
  LegacyImportTest() : root_(MakeTempDir()), app_(Options(root_)) {}
  ~LegacyImportTest() override {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static HeadlessOptions Options(const std::string& root) {
    // Runs while app_ is being constructed, so the data directory exists before the app is given
    // its path.
    fs::create_directories(root + "/data");
    HeadlessOptions o;
    o.dataPath = root + "/data";
    return o;
  }
  std::string Data() const { return root_ + "/data"; }
  void CopyFixture() {
    fs::copy(std::string(HUSHGROVE_SOURCE_DIR) + "/tests/wordlists/fixtures/legacy", Data(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Missing parent directories are created first, which WriteSettings needs for boxes. Binary mode
  // keeps line ends and a byte order mark exactly as given.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  void WriteSettings(const std::string& json) { Write(Data() + "/boxes/settings.box", json); }
  // 1 means the import is complete, 0 that it failed and the next Load tries again, and -1 that no
  // flag was ever stored.
  int Flag() const { return app_.memoryPrefs.GetInt("LegacyImport", -1); }

  // Must stay declared before app_: members are initialised in declaration order, and app_ is
  // built from this path.
  std::string root_;
  HeadlessApp app_;
};

TEST_F(LegacyImportTest, NoSettingsFileCompletesWithNothingAndIsNotLookedForAgain) {
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(store->ListCount(), 0);
  EXPECT_TRUE(
      app_.LogContains("Legacy settings file " + Data() + "/boxes/settings.box does not exist"));
  // The fixture arrives only after the flag became 1, so the second Load has something to import
  // and must still ignore it. Clearing the log limits the last check to that Load.
  app_.log.clear();
  CopyFixture();
  store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(store->ListCount(), 0);
  EXPECT_FALSE(app_.LogContains("Importing legacy word lists..."));
}

TEST_F(LegacyImportTest, ImportsEachUsableEntryAndSkipsTheRestWithAnErrorLine) {
  CopyFixture();
  // Sits one level above the data directory, exactly where the entry "../secret" would lead if its
  // name were used as a path.
  Write(root_ + "/secret.csv", "must,not,be,read,here");
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 1);
  EXPECT_TRUE(app_.LogContains("Found legacy settings file " + Data() + "/boxes/settings.box"));
  // A key is the list name with " (Imported)" added, then a dash and the difficulty.
  EXPECT_EQ(store->listKeys,
            (std::vector<std::string>{"Animals (Imported)-1", "Fruit (Imported)-3"}));

  const WordListData* animals = store->GetCustomList("Animals (Imported)-1");
  ASSERT_NE(animals, nullptr);
  EXPECT_EQ(animals->listname, "Animals (Imported)");
  EXPECT_EQ(animals->difficulty, "1");
  EXPECT_EQ(animals->Language, "en");
  EXPECT_EQ(animals->wordlist, "cat,dog,horse,cow,sheep");
  EXPECT_EQ(animals->authname, "");
  EXPECT_EQ(animals->category, "");

  // The words stay as read until the store reads them back at the next start.
  const WordListData* fruit = store->GetCustomList("Fruit (Imported)-3");
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->dhuid, "c-118");
  EXPECT_EQ(fruit->wordlist, "Apfel\nBirne\nKirsche\nPflaume\nTraube\nMango\n");
  EXPECT_TRUE(app_.LogContains("Importing custom word list from " + Data() + "/Fruit.csv"));

  EXPECT_TRUE(app_.LogContains("Could not read file " + Data() + "/Missing.csv"));
  // One bad entry costs only itself: the wrong type of diff is logged and the usable lists are
  // still imported.
  EXPECT_TRUE(app_.LogContains("Legacy word list Typo: member diff is string, expected integer"));
  EXPECT_TRUE(app_.LogContains("Skipped legacy word list ../secret"));
  // Both reading a list and failing to read it log the path, so its absence shows that the file
  // was not even tried.
  EXPECT_FALSE(app_.LogContains("secret.csv"));
  EXPECT_TRUE(app_.LogContains("Skipped legacy word list Nameless"));
  for (const std::string& key : store->listKeys)
    EXPECT_EQ(store->GetCustomList(key)->wordlist.find("must"), std::string::npos);

  // The second start turns line breaks into commas. The file's final line break becomes one too,
  // hence the comma after Mango.
  auto next = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(next->GetCustomList("Fruit (Imported)-3")->wordlist,
            "Apfel,Birne,Kirsche,Pflaume,Traube,Mango,");
}

TEST_F(LegacyImportTest, DeletedImportStaysDeleted) {
  CopyFixture();
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  // The settings and CSV files remain on disk, so only the completed flag keeps the next Load from
  // bringing the list back.
  store->DeleteCustomList(*store->GetCustomList("Animals (Imported)-1"));
  auto next = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(next->listKeys, (std::vector<std::string>{"Fruit (Imported)-3"}));
}

TEST_F(LegacyImportTest, AFailedIndexWriteIsTriedAgainAndAdoptsTheListsWritten) {
  CopyFixture();
  app_.memoryPrefs.SetString(CustomListsDatastore::CustomListsDatastoreKey, R"({"listKeys":[]})");
  // Only the index key refuses writes; the lists can still be stored under their own keys. The
  // first Load therefore ends with an empty index and flag 0, and the second finds those lists and
  // adds them to the index.
  app_.memoryPrefs.failWritesTo = {CustomListsDatastore::CustomListsDatastoreKey};
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 0);
  EXPECT_EQ(store->ListCount(), 0);
  app_.memoryPrefs.failWritesTo.clear();
  store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(store->listKeys,
            (std::vector<std::string>{"Animals (Imported)-1", "Fruit (Imported)-3"}));
}

TEST_F(LegacyImportTest, FailedParseImportsNothingAndIsTriedAgain) {
  // A usable word file, so that each failure below comes from the settings alone.
  Write(Data() + "/Animals.csv", "a,b,c,d,e");
  const struct {
    const char* settings;
    const char* logLine;
  } cases[] = {
      {R"({"listData":{"Animals":{"name":"Animals","diff":2})", "parse error"},
      {R"({"listData":{"Animals":"Animals"}})",
       "Unexpected data encountered while parsing custom lists"},
      {R"({"a":{"listData":{"Animals":{"name":"Animals","diff":2}}},)"
       R"("b":{"listData":{"Animals":{"name":"Other","diff":1}}}})",
       "An entry with the same name has already been added: Animals"},
  };
  // The cases share one preference store, and the flag left at 0 by one case is what makes the
  // next Load parse again. In the third case, two listData objects at different places name the
  // same entry, and not even the first is kept.
  for (const auto& c : cases) {
    app_.log.clear();
    WriteSettings(c.settings);
    auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
    EXPECT_EQ(Flag(), 0) << c.settings;
    EXPECT_EQ(store->ListCount(), 0) << c.settings;
    EXPECT_TRUE(app_.LogContains(c.logLine)) << c.settings;
  }
  // The repaired settings succeed after three failures. A diff of 2 becomes difficulty 1, so the
  // key ends in -1.
  WriteSettings(R"({"listData":{"Animals":{"name":"Animals","diff":2}}})");
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(store->listKeys, (std::vector<std::string>{"Animals (Imported)-1"}));
}

TEST_F(LegacyImportTest, AMemberHoldingAnArrayOrObjectIsSkippedAndAByteOrderMarkDropped) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows: joined, the "ca" of cat would become part of \xBF.
  Write(Data() + "/Animals.csv",
        "\xEF\xBB\xBF"
        "cat,dog,horse,cow,sheep");
  // The nested values stand before name and before diff, so both are found only if skipping ends
  // at the matching bracket.
  WriteSettings(R"({"listData":{"Animals":{"tags":["x",{"y":[1]}],"name":"Animals",)"
                R"("meta":{"a":{"b":2}},"diff":2}}})");
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 1);
  ASSERT_EQ(store->listKeys, (std::vector<std::string>{"Animals (Imported)-1"}));
  EXPECT_EQ(store->GetCustomList("Animals (Imported)-1")->wordlist, "cat,dog,horse,cow,sheep");
  EXPECT_TRUE(app_.LogContains("Skipped member tags of a legacy word list"));
}

TEST_F(LegacyImportTest, ListDataThatIsNoObjectIsIgnoredAndAnExistingKeyIsNotOverwritten) {
  Write(Data() + "/Animals.csv", "new,words,from,the,file");
  // The first listData is an array and is passed over; the search goes on into "more" and finds
  // the usable one.
  WriteSettings(
      R"({"listData":[1,2],"more":{"listData":{"Animals":{"name":"Animals","diff":2}}}})");
  // Stored under the very key the import would use, but not in the index. The fields are
  // positional: the name is second, the difficulty fourth and the words last.
  app_.memoryPrefs.SetString(
      "Animals (Imported)-1",
      WordListData{"", "Animals (Imported)", "", "1", "", "", "old"}.Serialize());
  auto store = CustomListsDatastore::Load(app_.memoryPrefs, app_.files);
  EXPECT_EQ(Flag(), 1);
  // The key is taken, so the old value stays; the index lacked it, so it is listed again.
  ASSERT_EQ(store->listKeys, (std::vector<std::string>{"Animals (Imported)-1"}));
  EXPECT_EQ(store->GetCustomList("Animals (Imported)-1")->wordlist, "old");
  // Checks the stored text as well as the loaded list, since an overwrite might otherwise show
  // only at the next start.
  EXPECT_NE(app_.memoryPrefs.GetString("Animals (Imported)-1", "").find("old"), std::string::npos);
}

}  // namespace
}  // namespace hg
