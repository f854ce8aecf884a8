// Unreadable stored values are copied aside before anything replaces them; when the copy cannot
// be written the log says so, never that the value was kept, and the value itself stays as stored.
#include <gtest/gtest.h>

#include <functional>

#include "backends/headless/HeadlessApp.h"
#include "model/ChosenWords.h"
#include "model/Settings.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/LegacyCustomWordListImporter.h"

namespace hg {
namespace {

struct Case {
  const char* what;
  const char* key;
  const char* backupKey;
  std::function<void(MemoryPreferences&)> store;  // the unreadable value
  std::function<void(HeadlessApp&)> load;
};

const Case kCases[] = {
    {"settings", Settings::KEY, Settings::BACKUP_KEY,
     [](MemoryPreferences& p) { p.SetString(Settings::KEY, "{not json"); },
     [](HeadlessApp& app) { Settings::Load(app.memoryPrefs); }},
    {"played words", ChosenWords::KEY, ChosenWords::BACKUP_KEY,
     [](MemoryPreferences& p) { p.SetInt(ChosenWords::KEY, 12); },
     [](HeadlessApp& app) { app.context.records.chosenWords.Load(); }},
    {"list index", CustomListsDatastore::CustomListsDatastoreKey, "CustomListsDatastore.unreadable",
     [](MemoryPreferences& p) {
       p.SetString(CustomListsDatastore::CustomListsDatastoreKey, R"({"listKeys":[)");
     },
     [](HeadlessApp& app) { CustomListsDatastore::Load(app.memoryPrefs, app.files); }},
    {"one list", "Bad-1", "Bad-1.unreadable",
     [](MemoryPreferences& p) {
       p.SetString(CustomListsDatastore::CustomListsDatastoreKey, R"({"listKeys":["Bad-1"]})");
       p.SetString("Bad-1", "{not json");
     },
     [](HeadlessApp& app) { CustomListsDatastore::Load(app.memoryPrefs, app.files); }},
};

TEST(UnreadableBackupTest, ACopyThatCouldNotBeWrittenIsNeverReportedAsKept) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    HeadlessApp app;
    app.memoryPrefs.SetInt(LegacyCustomWordListImporter::importKey, 1);
    c.store(app.memoryPrefs);
    const bool wasText = app.memoryPrefs.GetString(c.key, "\x01") != "\x01";
    const std::string before = app.memoryPrefs.GetString(c.key, "");
    const int beforeInt = app.memoryPrefs.GetInt(c.key, 0);
    app.memoryPrefs.failWrites = true;
    c.load(app);
    EXPECT_FALSE(app.memoryPrefs.HasKey(c.backupKey));
    for (const LogLine& line : app.log) {
      EXPECT_EQ(line.text.find("kept under"), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("kept it under"), std::string::npos) << line.text;
    }
    EXPECT_GT(app.LogCount(LogLevel::Error), 0);
    // Nothing was replaced, so the value can still be copied at a later start.
    EXPECT_TRUE(app.memoryPrefs.HasKey(c.key));
    if (wasText)
      EXPECT_EQ(app.memoryPrefs.GetString(c.key, ""), before);
    else
      EXPECT_EQ(app.memoryPrefs.GetInt(c.key, 0), beforeInt);

    // Once writes work again the next start keeps the copy and says where.
    app.memoryPrefs.failWrites = false;
    app.log.clear();
    c.load(app);
    EXPECT_TRUE(app.memoryPrefs.HasKey(c.backupKey));
    EXPECT_TRUE(app.LogContains(std::string("under ") + c.backupKey));
  }
}

}  // namespace
}  // namespace hg
