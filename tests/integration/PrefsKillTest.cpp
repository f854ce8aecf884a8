// The durable preference store under a process killed at random moments while settings are saved:
// the store always opens again and holds one whole value that was written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "model/Settings.h"
#include "platform/Platform.h"
#include "platform/native/SqlitePreferences.h"

namespace hg {
namespace {

TEST(PrefsKillTest, KilledWritersNeverLeaveAHalfWrittenValue) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("hushgrove-kill-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  std::mt19937 rng(7);
  int lastSeen = -1;
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SqlitePreferences prefs(path);
      Platform p;
      p.prefs = &prefs;
      SetPlatform(p);
      Settings s;
      // Big enough that a torn write would be visible.
      for (int i = 0; i < 300; ++i)
        s.enabledCustomLists.push_back("List number " + std::to_string(i) + "-1");
      for (int i = 0;; ++i) {
        s.selectedRoles = {i};
        Settings::Save(s);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    SqlitePreferences prefs(path);
    ASSERT_TRUE(prefs.ok()) << "round " << round;
    if (!prefs.HasKey("Settings")) continue;  // killed before the first commit
    Settings read;
    ASSERT_TRUE(Settings::Deserialize(prefs.GetString("Settings", ""), &read)) << "round " << round;
    ASSERT_EQ(read.enabledCustomLists.size(), 300u);
    ASSERT_EQ(read.selectedRoles.size(), 1u);
    lastSeen = read.selectedRoles[0];
  }
  EXPECT_GE(lastSeen, 0) << "no round committed a value";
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
