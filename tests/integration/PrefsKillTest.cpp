// The durable preference store under a process killed at random moments while settings or custom
// lists are saved: the store always opens again and holds one whole value that was written, and
// the lists show the old or the new state with every name usable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "backends/headless/DiskFiles.h"
#include "backends/native/SqlitePreferences.h"
#include "model/Settings.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/LegacyCustomWordListImporter.h"
#include "platform/Log.h"

namespace hg {
namespace {

// Runs `write` (which never returns) in a child process on the store at `path`, and kills it with
// SIGKILL 0 to 40 ms after its first whole write (`written` is called after each one). Counting
// from the first write, not from the fork, keeps a slow machine from killing every child before
// it wrote anything.
void KillWhileWriting(
    const std::string& path, std::mt19937& rng,
    const std::function<void(Preferences&, const std::function<void()>&)>& write) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    SqlitePreferences prefs(path);
    bool told = false;
    write(prefs, [&] {
      if (told) return;
      told = true;
      const char byte = 1;
      (void)!::write(fds[1], &byte, 1);
    });
  }
  close(fds[1]);
  char byte = 0;
  const bool wrote = read(fds[0], &byte, 1) == 1;
  close(fds[0]);
  if (wrote) std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 41));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(wrote) << "the writer ended before its first write";
}

TEST(PrefsKillTest, KilledWritersNeverLeaveAHalfWrittenValue) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("hushgrove-kill-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  std::mt19937 rng(7);
  int lastSeen = -1;
  for (int round = 0; round < 20; ++round) {
    KillWhileWriting(path, rng, [](Preferences& prefs, const std::function<void()>& written) {
      Settings s;
      // Big enough that a torn write would be visible.
      for (int i = 0; i < 300; ++i)
        s.enabledCustomLists.push_back("List number " + std::to_string(i) + "-1");
      for (int i = 0;; ++i) {
        s.selectedRoles = {i};
        Settings::Save(prefs, s);
        written();
      }
    });
    SqlitePreferences prefs(path);
    ASSERT_TRUE(prefs.ok()) << "round " << round;
    ASSERT_TRUE(prefs.HasKey("Settings")) << "a committed value was lost";
    Settings read;
    ASSERT_TRUE(Settings::Deserialize(prefs.GetString("Settings", ""), &read)) << "round " << round;
    ASSERT_EQ(read.enabledCustomLists.size(), 300u);
    ASSERT_EQ(read.selectedRoles.size(), 1u);
    lastSeen = read.selectedRoles[0];
  }
  EXPECT_GE(lastSeen, 0) << "no round committed a value";
  std::filesystem::remove_all(dir);
}

std::shared_ptr<WordListData> NumberedList(const std::string& name, int n) {
  auto list = std::make_shared<WordListData>();
  list->listname = name;
  list->difficulty = "1";
  for (int w = 0; w < 200; ++w)
    list->wordlist += "w" + std::to_string(n) + "x" + std::to_string(w) + ",";
  return list;
}

// A writer adds "List 0", "List 1", ... (two writes each: the list, then the index) and rewrites
// "Edited" between them, until it is killed. The next start must read every value, show lists
// 0..k-1 whole, and accept the name "List k" the writer may have been saving.
TEST(PrefsKillTest, KilledListSavesLeaveOldOrNewListsAndEveryNameUsable) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("hushgrove-kill-lists-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  // The lists' import is marked done, so no file is read.
  const DiskFiles files(DefaultContentRoot(), dir.string(), dir.string());
  std::mt19937 rng(11);
  int committed = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove(path);
    KillWhileWriting(path, rng, [&files](Preferences& prefs, const std::function<void()>& written) {
      prefs.SetInt(LegacyCustomWordListImporter::importKey, 1);
      auto store = CustomListsDatastore::Load(prefs, files);
      for (int i = 0;; ++i) {
        store->SaveCustomList(NumberedList("List " + std::to_string(i), i), false);
        store->SaveCustomList(NumberedList("Edited", i), true);
        written();
      }
    });

    SqlitePreferences prefs(path);
    ASSERT_TRUE(prefs.ok());
    ASSERT_TRUE(prefs.HasKey(LegacyCustomWordListImporter::importKey))
        << "a committed value was lost";
    int errors = 0;
    auto previous = log::SetSink([&](LogLevel level, const std::string&) {
      if (level == LogLevel::Error) ++errors;
    });
    auto store = CustomListsDatastore::Load(prefs, files);
    EXPECT_EQ(errors, 0) << "a value could not be read";
    int shown = 0;
    for (const std::string& key : store->listKeys) {
      if (key == "Edited-1") continue;
      ASSERT_EQ(key, "List " + std::to_string(shown) + "-1");
      ASSERT_EQ(store->GetCustomList(key)->wordlist, NumberedList("", shown)->wordlist);
      ++shown;
    }
    if (const WordListData* edited = store->GetCustomList("Edited-1")) {
      // A whole version, the one written after the last list shown or the one before it.
      const int version = std::stoi(edited->wordlist.substr(1));
      EXPECT_TRUE(version == shown - 1 || version == shown - 2) << version << " " << shown;
      EXPECT_EQ(edited->wordlist, NumberedList("", version)->wordlist);
    }
    const std::string next = "List " + std::to_string(shown);
    store->SaveCustomList(NumberedList(next, shown), false);
    EXPECT_TRUE(store->IsListKeyInUse(next + "-1")) << "the name " << next << " is refused";
    EXPECT_TRUE(CustomListsDatastore::Load(prefs, files)->IsListKeyInUse(next + "-1"));
    log::SetSink(previous);
    committed += shown > 0;
  }
  EXPECT_GT(committed, 0) << "no round committed a list";
  std::filesystem::remove_all(dir);
}

TEST(SqlitePreferencesTest, KeysAreDataNotSql) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("hushgrove-sql-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  {
    SqlitePreferences prefs(path);
    const std::string evil = "x'); DROP TABLE prefs; --";
    EXPECT_TRUE(prefs.SetString(evil, "v"));
    EXPECT_TRUE(prefs.SetInt("n", 42));
    EXPECT_TRUE(prefs.SetString("text", std::string("a\0b", 3)));
    EXPECT_EQ(prefs.GetString(evil, ""), "v");
    EXPECT_EQ(prefs.GetInt("n", 0), 42);
    EXPECT_EQ(prefs.GetString("n", "none"), "none");  // an integer is not a text
    EXPECT_TRUE(prefs.DeleteKey(evil));
    EXPECT_FALSE(prefs.HasKey(evil));
  }
  SqlitePreferences reopened(path);
  EXPECT_EQ(reopened.GetInt("n", 0), 42);
  EXPECT_EQ(reopened.GetString("text", "").size(), 3u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hg
