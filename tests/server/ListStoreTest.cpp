// Both list stores, SQLite and PostgreSQL, against real databases: the same behaviour through
// the one interface, schema migrations that run once, text stored as given (bound parameters),
// changes made through one store seen by another within 2 s, and servers killed with SIGKILL
// that leave every write whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "ListStore.h"
#include "PostgresCluster.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using std::chrono::milliseconds;

// The id is left alone, since AddLists fills it in. Only the name and the words vary; the tests
// look lists up by the quoted name in the catalogue's JSON.
CommunityList MakeList(const std::string& name, const std::string& words = "oak,ash,elm,yew") {
  CommunityList list;
  list.listname = name;
  list.authname = "Ida";
  list.difficulty = "5";
  list.category = "1";
  list.language = "en";
  list.wordlist = words;
  return list;
}

// Each TEST_P runs once per database, with the parameter naming which one. A test works only
// through ListStore and location_, so the same body serves both.
class ListStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Every test starts on an empty store of its own: a path in a fresh temporary directory, or a
  // new database in the PostgreSQL cluster that the tests share. A fatal failure here makes
  // GoogleTest skip the test body.
  void SetUp() override {
    if (GetParam() == "sqlite") {
      location_ = (dir_.path() / "lists.sqlite3").string();
      return;
    }
    std::string error;
    PostgresCluster* cluster = PostgresCluster::Shared(&error);
    ASSERT_TRUE(cluster) << error;
    location_ = cluster->NewDatabase(&error);
    ASSERT_FALSE(location_.empty()) << error;
  }

  // Can return null after recording the failure, so callers assert on the result before using it.
  // Each call opens a further, independent store on the same location, which the tests use to play
  // a restart or a second instance.
  std::unique_ptr<ListStore> Open(const std::string& seed = SeedPath()) {
    std::string error;
    std::unique_ptr<ListStore> store = ListStore::Open(location_, seed, &error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  // Catalogue names in id order.
  static std::string Catalogue(ListStore* store) { return store->CatalogueReplyBody()->bytes; }

  TempDir dir_;
  std::string location_;
};

TEST_P(ListStoreTest, SeedsOnceAddsReadsAndRemoves) {
  auto store = Open();
  ASSERT_TRUE(store);
  // The size of the seed is not fixed here, so later counts are compared relative to it.
  const int64_t seeded = store->ListCount();
  EXPECT_GT(seeded, 0);
  EXPECT_EQ(store->Meta().locales.front(), "en");
  // The two databases have their own migration histories, hence version 1 for SQLite and 2 for
  // PostgreSQL.
  EXPECT_EQ(store->SchemaVersion(), GetParam() == "sqlite" ? 1 : 2);

  std::vector<CommunityList> lists = {MakeList("Trees"), MakeList("More trees")};
  std::string error;
  ASSERT_TRUE(store->AddLists(&lists, &error)) << error;
  // AddLists writes the new ids back into the vector, rising in the order given.
  EXPECT_LT(lists[0].id, lists[1].id);
  EXPECT_NE(Catalogue(store.get()).find("\"More trees\""), std::string::npos);

  CommunityList read;
  bool found = false;
  ASSERT_TRUE(store->GetList(lists[1].id, &read, &found, &error)) << error;
  EXPECT_TRUE(found);
  EXPECT_EQ(read.listname, "More trees");
  EXPECT_EQ(read.wordlist, "oak,ash,elm,yew");

  bool removed = false;
  ASSERT_TRUE(store->RemoveList(lists[1].id, &removed, &error)) << error;
  EXPECT_TRUE(removed);
  // Removing an id that is gone is no error: the call succeeds and only the flag says nothing was
  // removed. GetList reports a missing list through found in the same way.
  ASSERT_TRUE(store->RemoveList(lists[1].id, &removed, &error)) << error;
  EXPECT_FALSE(removed);
  ASSERT_TRUE(store->GetList(lists[1].id, &read, &found, &error)) << error;
  EXPECT_FALSE(found);
  EXPECT_EQ(Catalogue(store.get()).find("\"More trees\""), std::string::npos);

  // Opening again neither seeds nor migrates a second time; ids are never reused.
  store.reset();
  auto again = Open();
  ASSERT_TRUE(again);
  // Two lists were added and one removed, so one more than the seed remains. A second seeding
  // would raise the count further.
  EXPECT_EQ(again->ListCount(), seeded + 1);
  EXPECT_EQ(again->SchemaVersion(), GetParam() == "sqlite" ? 1 : 2);
  std::vector<CommunityList> next = {MakeList("Later")};
  ASSERT_TRUE(again->AddLists(&next, &error)) << error;
  // The removed list had the highest id, which is the case that matters. If Trees got 101 and More
  // trees 102, picking the highest remaining id plus one would hand out 102 again; Later must get
  // 103 or above.
  EXPECT_GT(next[0].id, lists[1].id);
}

TEST_P(ListStoreTest, TextIsStoredAsGiven) {
  auto store = Open();
  ASSERT_TRUE(store);
  // In turn: a quote that would end an SQL literal, the placeholder marks of both databases,
  // quotes with a backslash, and UTF-8 characters of two, three and four bytes.
  const std::string names[] = {"Robert'); DROP TABLE lists; --", "a $1 b ? c", "quote \" back \\",
                               "\xc3\xa4pfel \xe2\x80\x94 \xf0\x9f\x8c\xb3"};
  for (const std::string& name : names) {
    std::vector<CommunityList> lists = {MakeList(name, name + ",x")};
    std::string error;
    ASSERT_TRUE(store->AddLists(&lists, &error)) << error;
    CommunityList read;
    bool found = false;
    ASSERT_TRUE(store->GetList(lists[0].id, &read, &found, &error)) << error;
    EXPECT_EQ(read.listname, name);
    EXPECT_EQ(read.wordlist, name + ",x");
  }
  // The loop added four lists, so a count above 4 shows the seeded ones are still there and the
  // table was not dropped.
  EXPECT_GT(store->ListCount(), 4);
}

// Four openers race on a database without a schema, as instances started together would. Each must
// succeed, and all must agree with a store opened after them on the number of lists.
TEST_P(ListStoreTest, OpeningTogetherMigratesAndSeedsOnce) {
  std::vector<std::unique_ptr<ListStore>> stores(4);
  std::vector<std::thread> threads;
  for (auto& store : stores) {
    // Each thread writes its own element of the vector, which is not resized, so no lock is
    // needed. The elements are read only after the joins.
    threads.emplace_back([&] {
      std::string error;
      store = ListStore::Open(location_, SeedPath(), &error);
    });
  }
  for (std::thread& thread : threads) thread.join();
  const int64_t seeded = Open(/*seed=*/"")->ListCount();
  for (auto& store : stores) {
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ListCount(), seeded);
  }
  // Counts alone could match by chance, so the catalogue text is compared with that of a newly
  // opened store too.
  auto reference = Open();
  EXPECT_EQ(Catalogue(reference.get()), Catalogue(stores[0].get()));
}

TEST_P(ListStoreTest, AChangeThroughOneStoreIsServedByAnotherWithin2s) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  // A server's refresher polls the second store as it would in another instance.
  CatalogueRefresher refresher(second.get());
  // Without the refresher nothing here would prompt the second store to look for changes. It is
  // declared after the store it polls and so is destroyed before it.
  refresher.Start();
  EXPECT_EQ(Catalogue(second.get()).find("\"Shared change\""), std::string::npos);
  std::vector<CommunityList> lists = {MakeList("Shared change")};
  std::string error;
  ASSERT_TRUE(first->AddLists(&lists, &error)) << error;
  const auto start = std::chrono::steady_clock::now();
  // Gives up after 3 s, past the 2 s allowed, so a change that never arrives fails the check below
  // instead of hanging the test.
  while (Catalogue(second.get()).find("\"Shared change\"") == std::string::npos &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  bool removed = false;
  ASSERT_TRUE(first->RemoveList(lists[0].id, &removed, &error)) << error;
  // The removal is looked for once, after 1.1 s, so it has to be visible sooner than the 2 s
  // allowed for the addition.
  std::this_thread::sleep_for(std::chrono::seconds(1) + milliseconds(100));
  EXPECT_EQ(Catalogue(second.get()).find("\"Shared change\""), std::string::npos);
}

// A server killed with SIGKILL while it serves, and a "lists add" killed while it writes many
// lists: the store opens again with every write whole (all of an add or none of it).
TEST_P(ListStoreTest, KilledProcessesLeaveWholeWrites) {
  auto store = Open();
  ASSERT_TRUE(store);
  const int64_t seeded = store->ListCount();
  // Closed first, so that only the server has the database open when it is killed.
  store.reset();

  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", location_, "--seed", SeedPath()}, &error)) << error;
  const std::string search =
      "GET /bridge.php?spw=" + TestConfig().accessCode + "&rm=search HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<RawConnection> clients(8);
  for (RawConnection& client : clients) {
    ASSERT_TRUE(client.Connect(server.port()));
    // Three requests go out at once on each of eight connections and no reply is read, so up to 24
    // searches can be in hand when SIGKILL lands.
    client.Send(search + search + search);
  }
  server.Kill(SIGKILL);

  std::string lists = "[";
  for (int i = 0; i < 3000; ++i) {
    if (i) lists += ",";
    lists += R"({"listname":"Bulk )" + std::to_string(i) +
             R"(","authname":"Ida","difficulty":"5","category":"1","Language":"en",)"
             R"("wordlist":"oak,ash,elm,yew,fir"})";
  }
  lists += "]";
  WriteFile(dir_.path() / "bulk.json", lists);
  // Killed at once, soon after start and late: each run either stored all 3,000 or none.
  for (const int delayMs : {0, 150, 400}) {
    // The child goes straight to exec. If that fails it leaves through _exit, which skips the exit
    // handlers and buffered output copied from the test process.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl(kServerBinary.c_str(), kServerBinary.c_str(), "lists", "add",
            (dir_.path() / "bulk.json").c_str(), "--db", location_.c_str(), "--seed",
            SeedPath().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(milliseconds(delayMs));
    kill(pid, SIGKILL);
    // Reaps the child and makes sure it is gone before the store is opened again.
    waitpid(pid, nullptr, 0);
    auto reopened = Open();
    ASSERT_TRUE(reopened);
    const int64_t added = reopened->ListCount() - seeded;
    // The runs add up, so the total may be 0, 3000, 6000 or 9000 depending on which finished
    // before the kill. A run cut off after 1,250 lists would leave a remainder of 1,250.
    EXPECT_EQ(added % 3000, 0) << "after a kill at " << delayMs << " ms";
  }
  ServerProcess restarted;
  // After all the kills a server must still start on this database and answer a search, with up to
  // 9,000 more lists in the catalogue than at first.
  ASSERT_TRUE(restarted.Start({"--db", location_, "--seed", SeedPath()}, &error)) << error;
  RawConnection client;
  ASSERT_TRUE(client.Connect(restarted.port()));
  client.Send(search);
  EXPECT_EQ(client.Read(std::chrono::seconds(10)).status, 200);
}

// The parameter also becomes the suffix of the test names, so its values must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ListStoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// A database from before schema versions were recorded keeps its lists and gets version 1.
TEST(SqliteMigrationTest, AnUnversionedDatabaseIsAdopted) {
  TempDir dir;
  const std::string path = (dir.path() / "old.sqlite3").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Builds the tables by hand, with no version recorded anywhere. The single list and the three
  // meta rows stand for the data that must survive.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE lists (id INTEGER PRIMARY KEY AUTOINCREMENT, listname TEXT "
                         "NOT NULL, authname TEXT NOT NULL, difficulty TEXT NOT NULL, category "
                         "TEXT NOT NULL, language TEXT NOT NULL, wordlist TEXT NOT NULL);"
                         "CREATE TABLE meta (kind TEXT NOT NULL, position INTEGER NOT NULL, name "
                         "TEXT NOT NULL, PRIMARY KEY (kind, position)) WITHOUT ROWID;"
                         "INSERT INTO meta VALUES ('locale', 0, 'en'), ('language', 0, 'English'),"
                         " ('category', 0, 'Nature');"
                         "INSERT INTO lists (listname, authname, difficulty, category, language,"
                         " wordlist) VALUES ('Old list', 'Ida', '5', '1', 'en', 'a,b,c,d');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::string error;
  // A seed file is passed on purpose: seeding would take the count above 1, so exactly 1 shows
  // that the existing data was kept and nothing added.
  auto store = ListStore::Open(path, SeedPath(), &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->SchemaVersion(), 1);
  EXPECT_EQ(store->ListCount(), 1) << "not seeded again";
  EXPECT_NE(store->CatalogueReplyBody()->bytes.find("\"Old list\""), std::string::npos);
}

}  // namespace
}  // namespace hg::server::testing
