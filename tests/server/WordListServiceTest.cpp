// The community word-list service over loopback: access codes, the three requests and their
// reply forms, refusals, and a catalogue of ten thousand lists that follows database changes.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/WordRule.h"

namespace hg::server::testing {
namespace {

using nlohmann::ordered_json;

// The tests send HTTP GETs to the fixture's server and compare status and body with what they read
// or write through store_. The targets share one access code and differ in rm, which picks meta,
// search or display; display also needs a list id. Bodies are parsed with exceptions off, so
// malformed JSON ends in a failed assertion instead of a throw. Tests that need lists of their own
// insert them with AddLists first and build their requests from the ids it writes back into the
// vector.
constexpr const char* kMeta = "/bridge.php?spw=Rk2TvQ8w&rm=meta";
constexpr const char* kSearch = "/bridge.php?spw=Rk2TvQ8w&rm=search";
// Ends in "id=" so that a test can append the decimal id; that operand has to be a std::string,
// since two char pointers cannot be added.
constexpr const char* kDisplay = "/bridge.php?spw=Rk2TvQ8w&rm=display&id=";

// Returns the keys in the order they stood in the reply, because ordered_json keeps it. The plain
// json type would sort them and hide a wrong member order.
std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Moves on by one character after each hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The id stays unset until AddLists assigns one. Five distinct words are the fewest the word rule
// accepts, so removing one would make the list invalid.
CommunityList MakeList(const std::string& name, const std::string& language) {
  CommunityList list;
  list.listname = name;
  list.authname = "Tester";
  list.difficulty = "7";
  list.category = "2";
  list.language = language;
  list.wordlist = "one,two,three,four,five";
  return list;
}

using WordListServiceTest = ServerTest;

TEST_F(WordListServiceTest, WrongOrMissingCodeGets403AndNoData) {
  // The code is absent, empty, in the wrong case, one character short or one too long. The last
  // two rows have an unknown or missing rm and still expect 403, not 400, so the code must be
  // checked before the request name.
  const char* const targets[] = {
      "/bridge.php?rm=meta",
      "/bridge.php?spw=&rm=search",
      "/bridge.php?spw=rk2tvq8w&rm=search",
      "/bridge.php?spw=Rk2TvQ8&rm=search",
      "/bridge.php?spw=Rk2TvQ8wX&rm=display&id=1",
      "/bridge.php?spw=XXXXXXXX&rm=nonsense",
      "/bridge.php",
  };
  for (const char* target : targets) {
    auto reply = Get(target);
    // An httplib result is false when no response arrived and must not be dereferenced then, so
    // this has to stop the test.
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->status, 403) << target;
    EXPECT_TRUE(reply->body.empty()) << target;
  }
}

// 400 is for a request that cannot be understood: rm missing, empty, unknown or in the wrong case,
// or display with no id parameter. Once an id parameter is present, even an empty one, a value
// that names no list gives 404.
TEST_F(WordListServiceTest, BadRequestsAreRefused) {
  // The id must be in plain decimal form: "01" is refused although it has the value 1, and
  // "1%20OR%201%3D1" decodes to "1 OR 1=1", which is no number. The 23-digit id does not fit in 64
  // bits and must not wrap round or be clamped to a real one.
  const struct {
    const char* target;
    int status;
  } cases[] = {
      {"/bridge.php?spw=Rk2TvQ8w", 400},
      {"/bridge.php?spw=Rk2TvQ8w&rm=", 400},
      {"/bridge.php?spw=Rk2TvQ8w&rm=list", 400},
      {"/bridge.php?spw=Rk2TvQ8w&rm=META", 400},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display", 400},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=999999", 404},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=", 404},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=abc", 404},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=-1", 404},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=01", 404},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=1%20OR%201%3D1", 404},
      {"/bridge.php?spw=Rk2TvQ8w&rm=display&id=99999999999999999999999", 404},
  };
  for (const auto& c : cases) {
    auto reply = Get(c.target);
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, c.status) << c.target;
    EXPECT_TRUE(reply->body.empty()) << c.target;
  }
}

TEST_F(WordListServiceTest, MetaIsThreeCompactArraysTheClientCanRewrite) {
  auto reply = Get(kMeta);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  const std::string& body = reply->body;
  // The client finds the arrays by "[[", "]]" and the two "],[" between them.
  EXPECT_EQ(body.substr(0, 2), "[[");
  EXPECT_EQ(body.substr(body.size() - 2), "]]");
  // Also proves the compact form: with a space after each comma the count would be 0.
  EXPECT_EQ(Occurrences(body, "],["), 2u);

  const ordered_json meta = ordered_json::parse(body, nullptr, false);
  ASSERT_TRUE(meta.is_array());
  ASSERT_EQ(meta.size(), 3u);
  const ordered_json& locales = meta[0];
  const ordered_json& languages = meta[1];
  const ordered_json& categories = meta[2];
  // Keeps the comparison below from passing on two empty arrays.
  ASSERT_FALSE(SeedLocales().empty());
  EXPECT_EQ(locales, ordered_json(SeedLocales()));
  // The extra first entry shifts the names by one: languages[i + 1] goes with locales[i], so the
  // first real name is at 1.
  EXPECT_EQ(languages.size(), locales.size() + 1) << "entry 0 is the no-filter choice";
  EXPECT_EQ(languages[1], "English");
  EXPECT_EQ(languages[2], "Deutsch");
  // Lists use categories from 1 up, so a single entry would leave no category that a list could
  // have.
  EXPECT_GT(categories.size(), 1u);
}

TEST_F(WordListServiceTest, CatalogueRecordsCarryTheFiveMembersInOrder) {
  auto reply = Get(kSearch);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json");
  const ordered_json catalogue = ordered_json::parse(reply->body, nullptr, false);
  ASSERT_TRUE(catalogue.is_array());
  // The store is counted after the reply was made, so this relies on nothing writing to it in
  // between.
  ASSERT_EQ(catalogue.size(), static_cast<size_t>(store_->ListCount()));
  const std::vector<std::string> expected = {"dhuid", "listname", "difficulty", "category",
                                             "Language"};
  const CommunityMeta meta = store_->Meta();
  for (const ordered_json& record : catalogue) {
    // Must be an ASSERT: indexing a const json object with a missing key is undefined, and the
    // lines below do just that.
    ASSERT_EQ(Keys(record), expected) << record.dump();
    // Numbers travel as strings too, "7" and not 7; the conversions to std::string below would
    // throw on a JSON number.
    for (const auto& member : record) ASSERT_TRUE(member.is_string()) << record.dump();
    const std::string difficulty = record["difficulty"];
    EXPECT_TRUE(difficulty == "3" || difficulty == "5" || difficulty == "7" || difficulty == "9");
    // atoi gives 0 for text that is no number, which the lower bound rejects. The upper bound is
    // exclusive because the value indexes the meta categories: with 5 entries, 1 to 4 are allowed.
    const int category = std::atoi(record["category"].get<std::string>().c_str());
    EXPECT_GE(category, 1);
    EXPECT_LT(category, static_cast<int>(meta.categories.size()));
  }
}

TEST_F(WordListServiceTest, DisplayGivesTheWholeRecordInOneArray) {
  // Both kinds of quote in the name and the umlauts in the words must come through storage and
  // JSON escaping unchanged.
  std::vector<CommunityList> lists = {MakeList("Quotes \"and\" 'marks'", "de")};
  lists[0].wordlist = "Äpfel,Öfen,Übel,Straße,Maß";
  std::string error;
  ASSERT_TRUE(store_->AddLists(&lists, &error)) << error;

  auto reply = Get(kDisplay + std::to_string(lists[0].id));
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  const std::string& body = reply->body;
  ASSERT_EQ(body.substr(0, 2), "[{");
  ASSERT_EQ(body.substr(body.size() - 2), "}]");
  // The client trims the brackets from both ends and reads what is left as one record.
  const size_t first = body.find_first_not_of('[');
  // Trimming stops at the first character that is no bracket, so brackets inside values survive.
  // For a body of n bytes, first is 1, last is n - 2 and the record is n - 2 bytes long.
  const size_t last = body.find_last_not_of(']');
  const ordered_json record =
      ordered_json::parse(body.substr(first, last - first + 1), nullptr, false);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(Keys(record), (std::vector<std::string>{"dhuid", "listname", "authname", "difficulty",
                                                    "category", "Language", "wordlist"}));
  EXPECT_EQ(record["dhuid"], std::to_string(lists[0].id));
  EXPECT_EQ(record["listname"], "Quotes \"and\" 'marks'");
  EXPECT_EQ(record["authname"], "Tester");
  EXPECT_EQ(record["difficulty"], "7");
  EXPECT_EQ(record["category"], "2");
  EXPECT_EQ(record["Language"], "de");
  EXPECT_EQ(record["wordlist"], "Äpfel,Öfen,Übel,Straße,Maß");
}

TEST_F(WordListServiceTest, EverySeedListCanBeFetchedAndSavedOnADevice) {
  auto reply = Get(kSearch);
  ASSERT_TRUE(reply);
  const ordered_json catalogue = ordered_json::parse(reply->body, nullptr, false);
  // Without a minimum, an empty catalogue would let the loop pass with nothing checked.
  ASSERT_GE(catalogue.size(), 36u);
  std::set<std::string> languages;
  for (const ordered_json& record : catalogue) {
    const std::string id = record["dhuid"];
    auto one = Get(kDisplay + id);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->status, 200) << id;
    const ordered_json full = ordered_json::parse(one->body, nullptr, false);
    ASSERT_TRUE(full.is_array() && full.size() == 1) << one->body;
    EXPECT_EQ(full[0]["listname"], record["listname"]);
    EXPECT_TRUE(CustomListsDatastore::IsListNameValid(full[0]["listname"].get<std::string>()));
    EXPECT_TRUE(IsWordListValid(full[0]["wordlist"].get<std::string>())) << id;
    languages.insert(record["Language"].get<std::string>());
  }
  const std::vector<std::string> offered = SeedLocales();
  // Equality works both ways: each offered locale has at least one list, and no list has a
  // language that is not offered.
  EXPECT_EQ(languages, std::set<std::string>(offered.begin(), offered.end()));
}

TEST_F(WordListServiceTest, RemovedListIsGoneFromCatalogueAndDisplay) {
  std::vector<CommunityList> lists = {MakeList("Short lived", "en")};
  std::string error;
  ASSERT_TRUE(store_->AddLists(&lists, &error)) << error;
  const std::string id = std::to_string(lists[0].id);
  // The search text includes both quotes, so id 4 does not match 41. Finding it here gives the
  // later absence its meaning.
  ASSERT_NE(Get(kSearch)->body.find("\"dhuid\":\"" + id + "\""), std::string::npos);

  bool removed = false;
  ASSERT_TRUE(store_->RemoveList(lists[0].id, &removed, &error)) << error;
  ASSERT_TRUE(removed);
  // Asked for without a wait: a removal through store_ must show in the very next reply, whereas
  // the next test polls for a change from another connection.
  EXPECT_EQ(Get(kSearch)->body.find("\"dhuid\":\"" + id + "\""), std::string::npos);
  EXPECT_EQ(Get(kDisplay + id)->status, 404);
}

TEST_F(WordListServiceTest, CatalogueFollowsChangesMadeByAnotherConnection) {
  const std::string before = Get(kSearch)->body;
  // The "lists" command writes through a connection of its own, in another process.
  std::string error;
  auto other = ListStore::Open(database_.string(), SeedPath(), &error);
  ASSERT_TRUE(other) << error;
  std::vector<CommunityList> lists = {MakeList("From the command line", "en")};
  ASSERT_TRUE(other->AddLists(&lists, &error)) << error;

  // The server's refresher sees the other connection's commit within its poll interval.
  std::string after;
  const auto start = std::chrono::steady_clock::now();
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = Get(kSearch)->body;
  } while (after.find("From the command line") == std::string::npos &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2));
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("From the command line"), std::string::npos);
  // The loop gives up after 2 s so that a failure still ends, but passing needs less than 1 s: a
  // change seen at 1.5 s satisfies the two checks above and fails here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(WordListServiceTest, CatalogueOfTenThousandLists) {
  // Taken before the insert, because the seed lists stay in the catalogue and add to its size.
  const int64_t seeded = store_->ListCount();
  std::vector<CommunityList> lists;
  for (int i = 0; i < 10000; ++i) {
    lists.push_back(MakeList("Generated list " + std::to_string(i), i % 2 ? "de" : "en"));
  }
  std::string error;
  ASSERT_TRUE(store_->AddLists(&lists, &error)) << error;

  auto reply = Get(kSearch);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  const ordered_json catalogue = ordered_json::parse(reply->body, nullptr, false);
  ASSERT_TRUE(catalogue.is_array());
  ASSERT_EQ(catalogue.size(), static_cast<size_t>(seeded + 10000));
  // New lists come after the existing ones in insertion order, so the last record is the one made
  // with i = 9999.
  EXPECT_EQ(catalogue.back()["listname"], "Generated list 9999");
  EXPECT_EQ(catalogue.back()["dhuid"], std::to_string(lists.back().id));

  // Compressed and plain replies carry the same catalogue; a known version is not sent again.
  httplib::Client decompressing("127.0.0.1", server_->Port());
  auto gzip = decompressing.Get(kSearch, {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(gzip);
  EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
  // The client has already unpacked the body, so this compares the decoded text with the plain
  // reply.
  EXPECT_EQ(gzip->body, reply->body);

  // Nothing has changed the store since the first reply, so its ETag still names the current
  // catalogue.
  auto again = Get(kSearch, {{"If-None-Match", reply->get_header_value("ETag")}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
}

}  // namespace
}  // namespace hg::server::testing
