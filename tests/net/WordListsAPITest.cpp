// The community client against a loopback service: the three requests, each reply form, and
// replies that cannot be read.
#include <gtest/gtest.h>

#include <mutex>

#include "NetFixture.h"
#include "net/WordListsAPI.h"

namespace hg::test {
namespace {

// Runs WordListsAPI in a headless app against a loopback HTTP server. SetUp registers one handler
// that records each request's rm and id, answers 403 to a wrong spw, and otherwise sends the text
// and status last given to Reply. Meta, Search and One each start a request, run the app until its
// routine finishes and return what the callbacks stored, so a test calls Reply first and one of
// them after it. The handler runs on a server thread, which is why it shares a mutex with Reply.
// The rewrite tests at the end call the text functions directly and need no server.
class WordListsAPITest : public NetFixture {
 protected:
  void SetUp() override {
    server.server.Get("/bridge.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(req.get_param_value("rm"));
      ids.push_back(req.get_param_value("id"));
      // Recording comes first, so a refused request is still listed in requests and ids. The early
      // return keeps the 403 whatever status Reply has set.
      if (req.get_param_value("spw") != "Rk2TvQ8w") {
        res.status = 403;
        return;
      }
      res.status = status;
      res.set_content(reply, "application/json");
    });
    server.Start();
    // The client as the app makes it, from the shipped deployment; the shipped base URL is the
    // app's own origin, so the test's server is set.
    app.context.CreateAppWideComponents(app.engine);
    // The pointer is taken only after the app-wide components exist, and the fixture does not
    // delete it.
    api = app.context.communityLists();
    api->baseUrl = server.Url();
  }
  void Reply(const std::string& text, int code = 200) {
    std::lock_guard<std::mutex> lock(mutex);
    reply = text;
    status = code;
  }
  // The member that is set tells which callback ran; both are empty if neither did.
  template <class T>
  struct Result {
    std::optional<T> response;
    std::optional<std::string> error;
  };
  // The callbacks write into the local r by reference, so the routine has to finish before r is
  // returned. The wait uses EXPECT because gtest's ASSERT macros do not compile in a function that
  // returns a value.
  Result<WordListMetaResponse> Meta() {
    Result<WordListMetaResponse> r;
    RoutineHandle h = api->GetWordListMeta([&](const WordListMetaResponse& m) { r.response = m; },
                                           [&](const std::string& e) { r.error = e; });
    EXPECT_TRUE(RunUntil([&] { return h.Finished(); }));
    return r;
  }
  Result<WordListSearchResponse> Search() {
    Result<WordListSearchResponse> r;
    RoutineHandle h = api->SearchWordLists([&](const WordListSearchResponse& s) { r.response = s; },
                                           [&](const std::string& e) { r.error = e; });
    EXPECT_TRUE(RunUntil([&] { return h.Finished(); }));
    return r;
  }
  Result<WordListData> One(const std::string& dhuid) {
    Result<WordListData> r;
    RoutineHandle h = api->GetWordList(
        dhuid, [&](const WordListData& d) { r.response = d; },
        [&](const std::string& e) { r.error = e; });
    EXPECT_TRUE(RunUntil([&] { return h.Finished(); }));
    return r;
  }
  // Looks only at the lines logged so far, so it belongs after the requests it is meant to cover.
  void ExpectNoSecretLogged() {
    for (const LogLine& l : app.log)
      EXPECT_EQ(l.text.find("Rk2TvQ8w"), std::string::npos) << l.text;
  }

  WordListsAPI* api = nullptr;
  std::mutex mutex;
  std::string reply;
  // Guarded by the mutex together with reply. Reply without a code puts it back to 200, so an
  // earlier error status does not carry over.
  int status = 200;
  // One entry per request, never cleared: a test that compares the whole vector does so before it
  // sends a second request. A request without an id adds an empty string to ids.
  std::vector<std::string> requests, ids;
};

TEST_F(WordListsAPITest, MetadataArraysBecomeNamedLists) {
  // The position of an array gives its meaning: locales, languages, categories. Languages has one
  // entry more than locales because it starts with "All languages", so "de" at index 1 belongs to
  // "Deutsch" at index 2.
  Reply(R"([["en","de"],["All languages","English","Deutsch"],["All","Animals","Food"]])");
  auto r = Meta();
  ASSERT_TRUE(r.response);
  EXPECT_EQ(r.response->meta.locales, (std::vector<std::string>{"en", "de"}));
  EXPECT_EQ(r.response->meta.languages,
            (std::vector<std::string>{"All languages", "English", "Deutsch"}));
  EXPECT_EQ(r.response->meta.categories, (std::vector<std::string>{"All", "Animals", "Food"}));
  EXPECT_EQ(requests, std::vector<std::string>{"meta"});
  EXPECT_TRUE(app.LogContains("Requesting the word list metadata"));
  ExpectNoSecretLogged();

  // Three empty arrays are a valid reply and must reach the response callback, not the error
  // callback.
  Reply("[[],[],[]]");
  r = Meta();
  ASSERT_TRUE(r.response);
  EXPECT_TRUE(r.response->meta.locales.empty());
  EXPECT_TRUE(r.response->meta.languages.empty());
  EXPECT_TRUE(r.response->meta.categories.empty());
}

TEST_F(WordListsAPITest, UnreadableRepliesReachOnError) {
  // The replies fail in different ways: a broken separator, a missing array, numbers in place of
  // strings, text that is not JSON, the wrong JSON shape. An empty array is an error only for a
  // single list; as a catalogue it is valid and has no entries.
  const struct {
    int request;  // 0 meta, 1 catalogue, 2 one list
    const char* reply;
  } cases[] = {
      {0, R"([["en"], ["English"],["Animals"]])"},  // a blank between the arrays
      {0, R"([["en"],["English"]])"},
      {0, R"([[1],[2],[3]])"},
      {0, "<html>maintenance</html>"},
      {1, "[{]"},
      {1, R"({"a":1})"},
      {1, R"(["text"])"},
      {2, "[]"},
      {2, R"(["x"])"},
      {2, ""},
  };
  for (const auto& c : cases) {
    // The status stays 200, so the error can come only from reading the text.
    Reply(c.reply);
    std::optional<std::string> error;
    bool responded = false;
    if (c.request == 0) {
      auto r = Meta();
      error = r.error, responded = r.response.has_value();
    } else if (c.request == 1) {
      auto r = Search();
      error = r.error, responded = r.response.has_value();
    } else {
      auto r = One("7");
      error = r.error, responded = r.response.has_value();
    }
    EXPECT_FALSE(responded) << c.reply;
    ASSERT_TRUE(error) << c.reply;
    EXPECT_NE(error->find("Could not read the word list"), std::string::npos) << *error;
  }
  ExpectNoSecretLogged();
}

TEST_F(WordListsAPITest, CatalogueKeepsEntitiesAsReceived) {
  // The first record has no authname or wordlist, and the missing wordlist reads as an empty
  // string. The \n in the raw string is a JSON escape that becomes a real line break, and a
  // catalogue entry keeps it.
  Reply(R"([{"dhuid":"11","listname":"Say &quot;cheese&quot;","difficulty":"5","category":"2",)"
        R"("Language":"en"},{"dhuid":"12","listname":"Tiere","authname":"Ann","difficulty":"9",)"
        R"("category":"1","Language":"de","wordlist":"a\nb"}])");
  auto r = Search();
  ASSERT_TRUE(r.response);
  ASSERT_EQ(r.response->data.size(), 2u);
  EXPECT_EQ(r.response->data[0].listname, "Say &quot;cheese&quot;");
  EXPECT_EQ(r.response->data[0].difficulty, "5");
  EXPECT_EQ(r.response->data[0].wordlist, "");
  EXPECT_EQ(r.response->data[1].wordlist, "a\nb");
  EXPECT_EQ(requests, std::vector<std::string>{"search"});

  Reply("[]");
  r = Search();
  ASSERT_TRUE(r.response);
  EXPECT_TRUE(r.response->data.empty());
}

TEST_F(WordListsAPITest, OneListArrivesDecoded) {
  // The reply is an array holding one object. Unlike the catalogue, this request decodes entities
  // and joins the lines of the word list with commas, so three lines become "it's,smile,flash".
  Reply(
      R"([{"dhuid":"a b&c","listname":"Say &quot;cheese&quot;","authname":"O&#039;Neil",)"
      R"("difficulty":"7","category":"2","Language":"en","wordlist":"it&#039;s\nsmile\nflash"}])");
  auto r = One("a b&c");
  ASSERT_TRUE(r.response);
  EXPECT_EQ(r.response->listname, "Say \"cheese\"");
  EXPECT_EQ(r.response->authname, "O'Neil");
  EXPECT_EQ(r.response->wordlist, "it's,smile,flash");
  EXPECT_EQ(r.response->difficulty, "7");  // the screens convert it
  EXPECT_EQ(requests, std::vector<std::string>{"display"});
  EXPECT_EQ(ids,
            std::vector<std::string>{"a b&c"});  // encoded for the query, decoded by the server
}

TEST_F(WordListsAPITest, TransportErrorsPassTheClientsText) {
  // The body "gone" is not JSON, yet the error names the status: a failed status is reported
  // without trying to read the body.
  Reply("gone", 404);
  auto r = Search();
  EXPECT_FALSE(r.response);
  EXPECT_EQ(r.error, "HTTP error 404");
  Reply("", 500);
  auto m = Meta();
  EXPECT_EQ(m.error, "HTTP error 500");
  // The handler now refuses the client's code, so the result is 403 although the next Reply sets
  // 200.
  api->accessCode = "wrong";
  Reply("[]");
  EXPECT_EQ(Search().error, "HTTP error 403");
}

TEST(WordListsReplyRewrite, MetaRewriteGivesTheObjectForm) {
  // The rewrite works on text and does not parse. The first "],[" brings in "languages" and the
  // second "categories"; with only one match, as in the last case, "categories" never appears.
  const struct {
    const char* reply;
    const char* rewritten;
  } cases[] = {
      {R"([["en"],["All","English"],["All","Animals"]])",
       R"({"meta":{"locales":["en"],"languages":["All","English"],"categories":["All","Animals"]}})"},
      {"[[],[],[]]", R"({"meta":{"locales":[],"languages":[],"categories":[]}})"},
      // A blank between the arrays: the first separator is missed and the text is not an object.
      {R"([["en"], ["English"],["Animals"]])",
       R"({"meta":{"locales":["en"], ["English"],"languages":["Animals"]}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(WordListsAPI::RewriteMetaReply(c.reply), c.rewritten);
}

// What (?<!\],\[.*)\],\[ replaced by R does to each input: only the first "],[" of every line.
TEST(WordListsReplyRewrite, FirstSeparatorPerLineMatchesTheLookBehind) {
  // In "a],[b],[c],[d" the separator at index 1 is replaced and the later two stay, since one
  // already stands before them on that line. A line feed starts the count again, and a separator
  // split by one does not match.
  const struct {
    const char* text;
    const char* out;
  } cases[] = {
      {"],[", "R"},
      {"a],[b],[c],[d", "aRb],[c],[d"},
      {"],[\n],[],[", "R\nR],["},
      {"],[\r],[", "R\r],["},  // '.' matches a carriage return: same line
      {"]],[[", "]R["},
      {"],],[", "],R"},
      {"no separator", "no separator"},
      {"", ""},
      {"],\n[", "],\n["},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceFirstSeparatorPerLine(c.text, "R"), c.out) << c.text;
}

// Brackets of either kind are removed from both ends until another character is met, so "[x]"
// inside the object survives and a text of brackets alone becomes empty.
TEST(WordListsReplyRewrite, TrimBracketsOnlyAtTheEnds) {
  EXPECT_EQ(WordListsAPI::TrimBrackets(R"([{"a":"[x]"}])"), R"({"a":"[x]"})");
  EXPECT_EQ(WordListsAPI::TrimBrackets("[[]]"), "");
  EXPECT_EQ(WordListsAPI::TrimBrackets("]{}["), "{}");
}

}  // namespace
}  // namespace hg::test
