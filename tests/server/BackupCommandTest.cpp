// "backup FILE" and "restore FILE" on the SQLite file of a running server: the backup is one
// self-contained file with every list (a plain copy of a running store misses what sits in its
// -wal), and a restore puts the lists back while the server runs, which then serves them.
// Files that are no backup are refused and leave the database as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "BackupCommand.h"
#include "CommandLine.h"
#include "ListStore.h"
#include "ListsCommand.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

class BackupCommandTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    CommandDefaults defaults;
    defaults.databasePath = database_.string();
    defaults.seedPath = SeedPath();
    CommandLine command;
    std::string error;
    EXPECT_TRUE(ParseCommandLine(args, defaults, &command, &error)) << error;
    out_.clear();
    err_.clear();
    const bool lists =
        command.kind == CommandKind::ListsAdd || command.kind == CommandKind::ListsRemove;
    return lists ? RunListsCommand(command, &out_, &err_) : RunBackupCommand(command, &out_, &err_);
  }

  // Whether the running server's catalogue names the list, asked until `want` (at most 2 s).
  bool ServedWithin(bool want) {
    for (int i = 0; i < 100; ++i) {
      httplib::Client client("127.0.0.1", server_.port());
      auto reply = client.Get("/bridge.php?spw=" + TestConfig().accessCode + "&rm=search");
      const bool served = reply && reply->body.find("\"Backup check\"") != std::string::npos;
      if (served == want) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  int64_t ListsIn(const std::filesystem::path& file) {
    std::string error;
    auto store = ListStore::Open(file.string(), "", &error);
    EXPECT_TRUE(store) << error;
    return store ? store->ListCount() : -1;
  }

  TempDir dir_;
  std::filesystem::path database_ = dir_.path() / "lists.sqlite3";
  std::filesystem::path backup_ = dir_.path() / "backup.sqlite3";
  ServerProcess server_;
  std::string out_;
  std::string err_;
};

TEST_F(BackupCommandTest, BackupOfARunningServerRestoresIntoItWhileItRuns) {
  std::string error;
  ASSERT_TRUE(server_.Start({"--db", database_.string(), "--seed", SeedPath()}, &error)) << error;
  WriteFile(dir_.path() / "list.json",
            R"({"listname":"Backup check","authname":"Ida","difficulty":"5","category":"1",
                "Language":"en","wordlist":"rake,hose,spade,shed,barrow"})");
  ASSERT_EQ(Run({"lists", "add", (dir_.path() / "list.json").string()}), 0) << err_;
  const int64_t id = std::atoll(out_.c_str() + std::string("added list ").size());
  ASSERT_TRUE(ServedWithin(true));

  ASSERT_EQ(Run({"backup", backup_.string()}), 0) << err_;
  EXPECT_NE(out_.find("backed up "), std::string::npos) << out_;
  // The backup alone, moved elsewhere without any -wal or -shm, holds every list.
  const std::filesystem::path moved = dir_.path() / "elsewhere" / "copy.sqlite3";
  std::filesystem::create_directories(moved.parent_path());
  std::filesystem::copy_file(backup_, moved);
  EXPECT_FALSE(std::filesystem::exists(backup_.string() + "-wal"));
  const int64_t lists = ListsIn(database_);
  EXPECT_EQ(ListsIn(moved), lists);

  ASSERT_EQ(Run({"lists", "remove", std::to_string(id)}), 0) << err_;
  ASSERT_TRUE(ServedWithin(false));
  ASSERT_EQ(Run({"restore", backup_.string()}), 0) << err_;
  EXPECT_NE(out_.find("restored " + std::to_string(lists) + " lists"), std::string::npos) << out_;
  EXPECT_TRUE(ServedWithin(true)) << "the running server serves the restored lists";
  EXPECT_EQ(ListsIn(database_), lists);
}

TEST_F(BackupCommandTest, WhatIsNoBackupIsRefusedAndTheDatabaseStaysAsItWas) {
  {
    std::string error;
    ASSERT_TRUE(ListStore::Open(database_.string(), SeedPath(), &error)) << error;
  }
  const int64_t lists = ListsIn(database_);
  ASSERT_GT(lists, 0);
  ASSERT_EQ(Run({"backup", backup_.string()}), 0) << err_;
  std::string bytes;
  {
    std::ifstream in(backup_, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* name;
    std::string content;  // empty: no file at all
  };
  std::string damaged = bytes;
  for (size_t at = 4096; at + 64 < damaged.size(); at += 4096)
    damaged.replace(at + 16, 32, 32, 'x');
  const Case cases[] = {
      {"missing", ""},
      {"text.json", R"({"listname":"Garden"})"},
      {"empty.sqlite3", std::string(4096, '\0')},
      {"damaged.sqlite3", damaged},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir_.path() / c.name;
    if (!c.content.empty()) WriteFile(file, c.content);
    EXPECT_NE(Run({"restore", file.string()}), 0) << c.name;
    EXPECT_FALSE(err_.empty()) << c.name;
    EXPECT_EQ(ListsIn(database_), lists) << c.name;
  }
  // A backup over the database itself, and either command on PostgreSQL, point elsewhere.
  EXPECT_EQ(Run({"backup", database_.string()}), 2);
  EXPECT_EQ(Run({"backup", backup_.string(), "--db", "postgresql://hushgrove@/hushgrove"}), 2);
  EXPECT_NE(err_.find("pg_dump"), std::string::npos) << err_;
  EXPECT_EQ(Run({"restore", backup_.string(), "--db", "postgresql://hushgrove@/hushgrove"}), 2);
  EXPECT_EQ(ListsIn(database_), lists);
}

}  // namespace
}  // namespace hg::server::testing
