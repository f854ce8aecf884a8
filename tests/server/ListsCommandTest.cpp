// "lists add" and "lists remove" against a real SQLite file: valid lists are stored cleaned,
// lists the app could not save are refused and nothing is stored.
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "ListStore.h"
#include "ListsCommand.h"
#include "ServerFixture.h"

namespace hg::server::testing {
namespace {

// Runs the command inside the test process on JSON written to a temporary file, then reads the
// result back from the database. Add goes through Run, which parses the arguments, returns the
// exit code and leaves the output in out_ and err_; Store opens the same database path separately.
// Run clears both strings first, so they hold only the latest command's text, and an id must be
// taken from out_ before the next command. googletest builds a new fixture for each test, so each
// has its own folder. Counts are compared with a baseline because the store is opened with a seed
// path.
class ListsCommandTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    CommandDefaults defaults;
    defaults.databasePath = (dir_.path() / "lists.sqlite3").string();
    defaults.seedPath = SeedPath();
    CommandLine command;
    std::string error;
    EXPECT_TRUE(ParseCommandLine(args, defaults, &command, &error)) << error;
    out_.clear();
    err_.clear();
    return RunListsCommand(command, &out_, &err_);
  }

  int Add(const std::string& json) {
    const std::filesystem::path file = dir_.path() / "list.json";
    WriteFile(file, json);
    return Run({"lists", "add", file.string()});
  }

  // Opens a new store on each call; in `Store()->ListCount()` it is destroyed at the end of the
  // statement, before the next command runs. The path must stay the same as the one in Run.
  std::unique_ptr<ListStore> Store() {
    std::string error;
    auto store = ListStore::Open((dir_.path() / "lists.sqlite3").string(), SeedPath(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  TempDir dir_;
  std::string out_;
  std::string err_;
};

TEST_F(ListsCommandTest, AddStoresTheCleanedList) {
  const int64_t before = Store()->ListCount();
  // In the raw string, \r\n and \n are JSON escapes that become line breaks when parsed. The
  // pieces are " rake ", "hose", "rake", "", "spade", "shed" and "barrow": spaces are trimmed, the
  // repeat and the empty piece dropped, and five words are left in their first order.
  ASSERT_EQ(Add(R"({"listname":"Garden","authname":"Ida","difficulty":"5","category":"7",
                    "Language":"en","wordlist":" rake ,hose,rake,,spade\r\nshed\nbarrow"})"),
            0)
      << err_;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(out_.rfind("added list ", 0), 0u) << out_;
  auto store = Store();
  ASSERT_EQ(store->ListCount(), before + 1);
  // atoll stops at the ':' behind the id, so the list's name in the same line does no harm.
  const int64_t id = std::atoll(out_.c_str() + std::string("added list ").size());
  CommunityList list;
  bool found = false;
  std::string error;
  ASSERT_TRUE(store->GetList(id, &list, &found, &error)) << error;
  ASSERT_TRUE(found);
  EXPECT_EQ(list.listname, "Garden");
  EXPECT_EQ(list.authname, "Ida");
  EXPECT_EQ(list.difficulty, "5");
  EXPECT_EQ(list.category, "7");
  EXPECT_EQ(list.language, "en");
  EXPECT_EQ(list.wordlist, "rake,hose,spade,shed,barrow");
}

TEST_F(ListsCommandTest, ListsTheAppCouldNotSaveAreRefused) {
  // Five distinct words are the least a list needs. "a, b ,a,,c\nd" leaves a, b, c and d, which is
  // four; in the next case the fifth word has 21 letters (a to u), one over the limit, so again
  // only four count.
  const struct {
    const char* why;
    const char* json;
  } cases[] = {
      {"four distinct words",
       R"({"listname":"Few","difficulty":"3","category":"1","Language":"en","wordlist":"a, b ,a,,c\nd"})"},
      {"words over 20 characters do not count",
       R"({"listname":"Long","difficulty":"3","category":"1","Language":"en",
           "wordlist":"a,b,c,d,abcdefghijklmnopqrstu"})"},
      {"one-character name",
       R"({"listname":"X","difficulty":"3","category":"1","Language":"en","wordlist":"a,b,c,d,e"})"},
      {"difficulty on the app's scale",
       R"({"listname":"Scale","difficulty":"1","category":"1","Language":"en","wordlist":"a,b,c,d,e"})"},
      {"category 0 is the no-filter entry",
       R"({"listname":"Zero","difficulty":"3","category":"0","Language":"en","wordlist":"a,b,c,d,e"})"},
      {"unknown category",
       R"({"listname":"Many","difficulty":"3","category":"99","Language":"en","wordlist":"a,b,c,d,e"})"},
      {"category not in plain decimal",
       R"({"listname":"Pad","difficulty":"3","category":"01","Language":"en","wordlist":"a,b,c,d,e"})"},
      {"unknown locale",
       R"({"listname":"Klingon","difficulty":"3","category":"1","Language":"tlh","wordlist":"a,b,c,d,e"})"},
      {"a member that is not text",
       R"({"listname":"Typed","difficulty":3,"category":"1","Language":"en","wordlist":"a,b,c,d,e"})"},
      {"not an object", R"("a,b,c,d,e")"},
      {"not JSON", R"({"listname":)"},
      {"no lists", R"([])"},
      {"one bad list spoils the file",
       R"([{"listname":"Good","difficulty":"3","category":"1","Language":"en","wordlist":"a,b,c,d,e"},
           {"listname":"Bad","difficulty":"3","category":"1","Language":"en","wordlist":"a,b"}])"},
  };
  const int64_t before = Store()->ListCount();
  // All cases share one database and the count is compared once at the end. The last case holds a
  // valid list before the bad one, so that count also shows that nothing of a file is stored when
  // one of its lists fails.
  for (const auto& c : cases) {
    EXPECT_EQ(Add(c.json), 1) << c.why;
    EXPECT_FALSE(err_.empty()) << c.why;
    EXPECT_TRUE(out_.empty()) << c.why;
  }
  EXPECT_EQ(Store()->ListCount(), before);
}

TEST_F(ListsCommandTest, FiveWordsDifferingOnlyInCaseAreValid) {
  // "ab " is trimmed to a repeat of "ab", which leaves ab, Ab, aB, AB and abc: exactly five.
  // Comparing without regard to case would leave two and refuse the list.
  EXPECT_EQ(Add(R"({"listname":"Case","difficulty":"9","category":"9","Language":"de",
                    "wordlist":"ab,Ab,aB,AB,ab ,abc"})"),
            0)
      << err_;
}

TEST_F(ListsCommandTest, AnArrayAddsEveryList) {
  const int64_t before = Store()->ListCount();
  ASSERT_EQ(
      Add(R"([{"listname":"One","difficulty":"3","category":"1","Language":"en","wordlist":"a,b,c,d,e"},
                    {"listname":"Two","difficulty":"9","category":"2","Language":"de","wordlist":"f,g,h,i,j"}])"),
      0)
      << err_;
  EXPECT_EQ(Store()->ListCount(), before + 2);
}

// A word on the language's excluded list is added but warned about, per word, in any case; the
// same word in another language's list is no warning.
TEST_F(ListsCommandTest, AddWarnsAboutExcludedWords) {
  ASSERT_EQ(Add(R"([{"listname":"Bichos","difficulty":"3","category":"1","Language":"pt-BR",
                     "wordlist":"gato,Veado,cervo,perereca,sapo"},
                    {"listname":"Veado","difficulty":"3","category":"1","Language":"en",
                     "wordlist":"veado,cat,dog,cow,pig"}])"),
            0)
      << err_;
  EXPECT_NE(err_.find("\"Veado\" is on the excluded words of pt-BR"), std::string::npos) << err_;
  EXPECT_NE(err_.find("\"perereca\" is on the excluded words of pt-BR"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("cervo"), std::string::npos) << err_;
  // Searches for the second list's name in brackets, because the bare word Veado does appear in
  // the first list's warning.
  EXPECT_EQ(err_.find("(Veado)"), std::string::npos) << err_;
  EXPECT_NE(out_.find(": Veado\n"), std::string::npos) << "both lists are added: " << out_;
  ASSERT_EQ(Add(R"({"listname":"Garden","difficulty":"3","category":"1","Language":"en",
                    "wordlist":"rake,hose,spade,shed,barrow"})"),
            0);
  // Run cleared err_ before this command, so the earlier warnings cannot show up here.
  EXPECT_EQ(err_, "");
}

TEST_F(ListsCommandTest, RemoveDeletesOnlyAnExistingList) {
  ASSERT_EQ(
      Add(R"({"listname":"Doomed","difficulty":"3","category":"1","Language":"en","wordlist":"a,b,c,d,e"})"),
      0);
  // "added list " is 11 characters long. In "added list 12: Doomed" the colon is at 13, so 13 - 11
  // = 2 characters are taken: "12".
  const std::string id = out_.substr(std::string("added list ").size(), out_.find(':') - 11);
  // Counted after the add, so the removal must bring it down by exactly one.
  const int64_t before = Store()->ListCount();

  EXPECT_EQ(Run({"lists", "remove", id}), 0) << err_;
  EXPECT_EQ(out_, "removed list " + id + "\n");
  EXPECT_EQ(Store()->ListCount(), before - 1);

  // The same id a second time, a word and zero must each fail and leave the count as it is.
  EXPECT_EQ(Run({"lists", "remove", id}), 1);
  EXPECT_EQ(Run({"lists", "remove", "abc"}), 1);
  EXPECT_EQ(Run({"lists", "remove", "0"}), 1);
  EXPECT_EQ(Store()->ListCount(), before - 1);
}

TEST_F(ListsCommandTest, RemovedIdsAreNotHandedOutAgain) {
  ASSERT_EQ(
      Add(R"({"listname":"First","difficulty":"3","category":"1","Language":"en","wordlist":"a,b,c,d,e"})"),
      0);
  const std::string first = out_;
  const std::string id = out_.substr(11, out_.find(':') - 11);
  // The newest list is removed before the next add on purpose: SQLite by default gives a new row
  // the highest id plus one, so this is the order in which an id would come back.
  ASSERT_EQ(Run({"lists", "remove", id}), 0);
  ASSERT_EQ(
      Add(R"({"listname":"Second","difficulty":"3","category":"1","Language":"en","wordlist":"a,b,c,d,e"})"),
      0);
  // A device that saved the first list keeps its id; a new list must not take it over.
  EXPECT_NE(out_.substr(11, out_.find(':') - 11), id);
}

}  // namespace
}  // namespace hg::server::testing
