// A preference store file that does not open as ours: it is moved aside (numbered, next to it),
// a fresh store takes its place and keeps what is written, and one error line says where the old
// file went.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "backends/native/SqlitePreferences.h"
#include "platform/Log.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

// A store with enough values that cutting the file in half loses pages.
void WriteGoodStore(const std::string& path) {
  // Writes 400 values of 500 characters, 200,000 bytes of text in all; i % 26 cycles through the
  // letters, so key27 holds 500 times 'b'. A failed ASSERT here leaves only this helper, not the
  // test that called it.
  SqlitePreferences prefs(path);
  ASSERT_TRUE(prefs.ok());
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(prefs.SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26)));
}

void Resize(const std::string& path, uintmax_t size) {
  fs::resize_file(path, size);
}

void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
  // Opening for both reading and writing keeps the existing content; with out alone the file would
  // be emptied and only the new bytes would remain.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(DamagedPrefsTest, AStoreThatDoesNotOpenIsMovedAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  // Each damage function gets a path at which nothing exists yet, so it has to create the file or
  // directory itself.
  const std::vector<Case> cases = {
      {"a prefs table of another schema",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         // This creates a sound SQLite database, so the case differs from the store only in the
         // columns of its table.
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, value BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a file cut in half",
       [](const std::string& path) {
         WriteGoodStore(path);
         Resize(path, fs::file_size(path) / 2);
       }},
      {"an overwritten header",
       [](const std::string& path) {
         WriteGoodStore(path);
         // 100 bytes is exactly the length of the SQLite file header; the pages' content after it
         // stays as written.
         Overwrite(path, 0, std::string(100, 'x'));
       }},
      {"random bytes",
       [](const std::string& path) {
         // The fixed seed gives the same 65536 bytes on every run.
         std::mt19937 rng(3);
         std::string bytes(64 * 1024, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         std::ofstream(path, std::ios::binary) << bytes;
       }},
      {"a directory", [](const std::string& path) { fs::create_directories(path + "/inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir =
        fs::temp_directory_path() / ("hushgrove-damaged-" + std::to_string(getpid()));
    // Cases share this directory, and a failed ASSERT skips the removal at the end. Clearing it
    // first makes the expected number 1 in every case.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    c.damage(path);
    std::vector<std::string> errors;
    auto previous = log::SetSink([&](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
    {
      SqlitePreferences prefs(path);
      EXPECT_TRUE(prefs.ok());
      EXPECT_TRUE(prefs.SetString("Settings", "{\"playerCount\":5}"));
    }
    // The sink refers to the local errors vector, so it is taken out before the ASSERT below can
    // return from the test.
    log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved to " + path + ".damaged-1"), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
    // What was written after the move is there on the next start, with no further error.
    errors.clear();
    previous = log::SetSink([&](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
    {
      SqlitePreferences prefs(path);
      EXPECT_EQ(prefs.GetString("Settings", ""), "{\"playerCount\":5}");
    }
    log::SetSink(previous);
    EXPECT_TRUE(errors.empty());
    fs::remove_all(dir);
  }
}

TEST(DamagedPrefsTest, ASecondDamagedStoreGetsTheNextNumber) {
  const fs::path dir =
      fs::temp_directory_path() / ("hushgrove-damaged2-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  // The directory is not cleared between rounds: .damaged-1 from the first is still there when the
  // second store is damaged, which must then become .damaged-2.
  for (int n = 1; n <= 2; ++n) {
    // The unnamed stream is closed at the end of this statement, so all 4096 bytes are in the file
    // before the store opens it. In round two it truncates the fresh store left by round one.
    std::ofstream(path, std::ios::binary) << std::string(4096, 'z');
    SqlitePreferences prefs(path);
    EXPECT_TRUE(prefs.ok());
    EXPECT_TRUE(fs::exists(path + ".damaged-" + std::to_string(n)));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hg
