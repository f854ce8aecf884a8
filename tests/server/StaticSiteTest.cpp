// The web app's files over loopback: content types, caching headers, revalidation, gzip, the
// index for "/", and paths that try to leave the web root.
#include <set>

#include "Crypto.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "StaticSite.h"

namespace hg::server::testing {
namespace {

// Asks a running server for files that the tests write into its web root, and checks status,
// headers and body. The server starts before the files exist, so it must look at the disk on
// request; tests rely on this when they add or rewrite files midway. The fixture's client leaves
// bodies compressed, so a second, decompressing client is used where the content behind a gzip
// reply matters. Raw sockets are used where the exact path or the bytes between two replies
// matter.
class StaticSiteTest : public ServerTest {
 protected:
  // The base SetUp has to run first, as it sets webRoot_. app.js is long and repetitive so that
  // gzip pays off, and secret.txt lies one level above the web root, where a path that climbs out
  // would find it.
  void SetUp() override {
    ServerTest::SetUp();
    WriteFile(webRoot_ / "index.html", "<!doctype html><title>Hushgrove</title>");
    WriteFile(webRoot_ / "app.js", std::string(4000, 'j'));
    WriteFile(dir_.path() / "secret.txt", "not for you");
  }
};

// Each file holds its own name, so a reply with another file's content fails too. LICENSE has no
// extension and shows the fallback type, and "packs/en/clips.bin" lies in the web root, not in the
// fixture's packs_ folder.
TEST_F(StaticSiteTest, ContentTypesByExtension) {
  const struct {
    const char* file;
    const char* type;
  } cases[] = {
      {"page.html", "text/html; charset=utf-8"},
      {"app.js", "text/javascript; charset=utf-8"},
      {"module.mjs", "text/javascript; charset=utf-8"},
      {"core.wasm", "application/wasm"},
      {"styles.css", "text/css; charset=utf-8"},
      {"strings/en.json", "application/json"},
      {"manifest.webmanifest", "application/manifest+json"},
      {"images/logo.svg", "image/svg+xml"},
      {"icons/icon-192.png", "image/png"},
      {"audio/click.mp3", "audio/mpeg"},
      {"packs/en/clips.bin", "application/octet-stream"},
      {"LICENSE", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    WriteFile(webRoot_ / c.file, "bytes of " + std::string(c.file));
    auto reply = Get(std::string("/") + c.file);
    ASSERT_TRUE(reply) << c.file;
    EXPECT_EQ(reply->status, 200) << c.file;
    EXPECT_EQ(reply->get_header_value("Content-Type"), c.type) << c.file;
    EXPECT_EQ(reply->body, "bytes of " + std::string(c.file));
  }
}

// The name alone decides. Entry points that must be noticed when they change are revalidated on
// each use, while a name carrying a content hash can be cached for a year. The cases set the
// boundary: 8 and 16 hex digits count as a hash, the 7 in "app.1234567.js" do not and get five
// minutes.
TEST_F(StaticSiteTest, CachePolicyByFileName) {
  const struct {
    const char* file;
    const char* policy;
  } cases[] = {
      {"index.html", "no-cache"},
      {"sw.js", "no-cache"},
      {"service-worker.js", "no-cache"},
      {"manifest.webmanifest", "no-cache"},
      {"manifest.json", "no-cache"},
      {"hushgrove.3f9a1c2b.wasm", "public, max-age=31536000, immutable"},
      {"app-0123456789abcdef.js", "public, max-age=31536000, immutable"},
      {"styles.css", "public, max-age=300"},
      {"app.js", "public, max-age=300"},
      {"app.1234567.js", "public, max-age=300"},
      {"logo.svg", "public, max-age=300"},
  };
  for (const auto& c : cases) EXPECT_EQ(CachePolicyFor(c.file), c.policy) << c.file;

  // The table calls CachePolicyFor directly; this request shows that the policy reaches the wire,
  // along with the two validators that revalidation needs.
  WriteFile(webRoot_ / "styles.css", "body{}");
  auto reply = Get("/styles.css");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->get_header_value("Cache-Control"), "public, max-age=300");
  EXPECT_FALSE(reply->get_header_value("ETag").empty());
  EXPECT_FALSE(reply->get_header_value("Last-Modified").empty());
}

TEST_F(StaticSiteTest, RootServesIndex) {
  auto reply = Get("/");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "<!doctype html><title>Hushgrove</title>");
  EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
}

// A phone that opens a table's link gets the app with the code; anything but a code is not found.
TEST_F(StaticSiteTest, JoinLinksOpenTheAppWithTheirCode) {
  // Lower case is accepted and raised to upper case, and one trailing slash is allowed. The
  // refused cases are a code of five characters, one with the letter O, an extra path segment,
  // encoded line breaks that would otherwise end up in the Location header, and no code at all.
  const struct {
    const char* path;
    int status;
    const char* location;
  } cases[] = {
      {"/join/K7QW3M", 302, "/?join=K7QW3M"},
      {"/join/k7qw3m/", 302, "/?join=K7QW3M"},
      {"/join/K7QW3", 404, ""},
      {"/join/K7QW3O", 404, ""},
      {"/join/K7QW3M/x", 404, ""},
      {"/join/%0d%0aX:1", 404, ""},
      {"/join/", 404, ""},
  };
  for (const auto& c : cases) {
    auto reply = Get(c.path);
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.path;
    EXPECT_EQ(reply->get_header_value("Location"), c.location) << c.path;
  }
}

// Takes the validators from a first reply and sends them back, so the test does not depend on how
// they are built.
TEST_F(StaticSiteTest, KnownVersionGets304) {
  auto first = Get("/app.js");
  ASSERT_TRUE(first);
  const std::string etag = first->get_header_value("ETag");
  const std::string modified = first->get_header_value("Last-Modified");
  // The second case places the tag later in a list and marks it weak; If-None-Match compares
  // weakly, so it still matches.
  const httplib::Headers revalidations[] = {
      {{"If-None-Match", etag}},
      {{"If-None-Match", "\"other\", W/" + etag}},
      {{"If-Modified-Since", modified}},
  };
  for (const httplib::Headers& headers : revalidations) {
    auto reply = Get("/app.js", headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 304);
    EXPECT_TRUE(reply->body.empty());
  }
  // A tag that matches nothing must bring the full file, or the 304s above would prove little.
  auto changed = Get("/app.js", {{"If-None-Match", "\"other\""}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
}

TEST_F(StaticSiteTest, CompressibleFilesAreSentGzippedWhenAccepted) {
  // This client unpacks the body but leaves the Content-Encoding header to be checked, unlike
  // client_, whose decompression is off.
  httplib::Client decompressing("127.0.0.1", server_->Port());
  auto gzip = decompressing.Get("/app.js", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(gzip);
  EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gzip->get_header_value("Vary"), "Accept-Encoding");
  EXPECT_EQ(gzip->body, std::string(4000, 'j'));

  // A quality of 0 means "not acceptable", so naming gzip here must not switch it on.
  auto refused = Get("/app.js", {{"Accept-Encoding", "gzip;q=0"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(refused->body, std::string(4000, 'j'));

  // mp3 does not get smaller; it is sent as it is.
  WriteFile(webRoot_ / "click.mp3", std::string(4000, 'm'));
  auto audio = Get("/click.mp3", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->get_header_value("Content-Encoding"), "");
}

// Variants staged beside a file ("app.js.br", "app.js.gz") are sent as they are, chosen by the
// client's Accept-Encoding, while the record staging wrote beside each ("app.js.br.sha256")
// names the file as it is: a leftover of a previous build is never sent.
TEST_F(StaticSiteTest, StagedVariantsAreChosenByAcceptEncoding) {
  const std::string plain(4000, 'j');
  // Both records hold the digest of the uncompressed app.js, not of the variant beside them; that
  // ties a variant to the source it was made from.
  const std::string digest = Sha256Hex(plain, 64) + "\n";
  // The variants are readable text, not real compressed data, so a body shows at once which file
  // was sent.
  WriteFile(webRoot_ / "app.js.br", "staged brotli bytes");
  WriteFile(webRoot_ / "app.js.br.sha256", digest);
  WriteFile(webRoot_ / "app.js.gz", "staged gzip bytes");
  WriteFile(webRoot_ / "app.js.gz.sha256", digest);
  // The brotli tool stamps its output with the source's time cut to whole seconds: older.
  std::filesystem::last_write_time(
      webRoot_ / "app.js.br",
      std::filesystem::last_write_time(webRoot_ / "app.js") - std::chrono::milliseconds(900));
  // With equal qualities, or "*", brotli wins. "br;q=0.5, gzip" picks gzip because a missing
  // quality counts as 1. Refusing both, naming only identity or sending an empty header gives the
  // plain file.
  const struct {
    const char* accept;
    const char* encoding;
    std::string body;
  } cases[] = {
      {"gzip, deflate, br", "br", "staged brotli bytes"},
      {"br;q=0.5, gzip", "gzip", "staged gzip bytes"},
      {"gzip", "gzip", "staged gzip bytes"},
      {"br", "br", "staged brotli bytes"},
      {"*", "br", "staged brotli bytes"},
      {"br;q=0, gzip;q=0", "", plain},
      {"identity", "", plain},
      {"", "", plain},
  };
  std::set<std::string> tags;
  for (const auto& c : cases) {
    auto reply = Get("/app.js", {{"Accept-Encoding", c.accept}});
    ASSERT_TRUE(reply) << c.accept;
    EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding) << c.accept;
    EXPECT_EQ(reply->body, c.body) << c.accept;
    // Expected on the plain replies as well, since a cache must know that another client could get
    // a different encoding.
    EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding");
    tags.insert(reply->get_header_value("ETag"));
  }
  // The eight cases yield three tags: one for brotli, one for gzip and one for the plain file.
  EXPECT_EQ(tags.size(), 3u) << "each representation has its own ETag";
  for (const std::string& tag : tags) {
    // A client holding any of the three representations is up to date, even though this request
    // would select brotli.
    auto again = Get("/app.js", {{"If-None-Match", tag}, {"Accept-Encoding", "br"}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304) << tag;
  }

  // A file rebuilt after its variants (whatever their times): they are stale and the server
  // compresses on its own; a variant without a record is never trusted.
  WriteFile(webRoot_ / "app.js", std::string(4000, 'k'));
  // Makes the stale brotli variant an hour newer than its source, so a check by time alone would
  // wrongly send it.
  std::filesystem::last_write_time(
      webRoot_ / "app.js.br",
      std::filesystem::last_write_time(webRoot_ / "app.js") + std::chrono::hours(1));
  std::filesystem::remove(webRoot_ / "app.js.gz.sha256");
  httplib::Client decompressing("127.0.0.1", server_->Port());
  // Unpacked bodies must be the new 'k' bytes, which also rules out the staged gzip text, whose
  // record is gone.
  for (const char* accept : {"br", "gzip"}) {
    auto fresh = decompressing.Get("/app.js", {{"Accept-Encoding", accept}});
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->get_header_value("Content-Encoding"), "br") << accept;
    EXPECT_EQ(fresh->body, std::string(4000, 'k')) << accept;
  }
}

TEST_F(StaticSiteTest, HeadSendsTheHeadersOnly) {
  RawConnection connection;
  ASSERT_TRUE(connection.Connect(server_->Port()));
  // Both requests go out in one send, so the second reply follows directly on whatever the first
  // one sent.
  ASSERT_TRUE(
      connection.Send("HEAD /app.js HTTP/1.1\r\nHost: x\r\n\r\n"
                      "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The `head` argument stops Read from waiting for the 4000 bytes the header announces. Had the
  // server sent them, the next Read would find them in front of its status line and report -1.
  const RawReply head = connection.Read(std::chrono::seconds(3), true);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Header("content-length"), "4000");
  // The next reply on the connection follows right after the headers: no body was sent.
  const RawReply next = connection.Read(std::chrono::seconds(3));
  EXPECT_EQ(next.status, 200);
  EXPECT_EQ(next.body, "<!doctype html><title>Hushgrove</title>");
}

// The targets climb out by plain, percent-encoded and backslash forms, start with a double slash,
// or hide a NUL before a harmless extension. They go through RawGetStatus because a client might
// tidy the path before sending it.
TEST_F(StaticSiteTest, PathsThatLeaveTheRootGet400) {
  const char* const targets[] = {
      "/../secret.txt",   "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt",
      "/..%5csecret.txt", "//etc/passwd",          "/index.html%00.png",
  };
  for (const char* target : targets) {
    EXPECT_EQ(RawGetStatus(server_->Port(), target), 400) << target;
  }
}

// These paths stay inside the root but name nothing there. "/%252e%252e/secret.txt" decodes once
// to a folder literally called "%2e%2e"; decoding it twice would turn it into ".." and no longer
// give 404.
TEST_F(StaticSiteTest, MissingFilesGet404) {
  const char* const targets[] = {"/missing.js", "/secret.txt", "/%252e%252e/secret.txt", "/sub/"};
  for (const char* target : targets) {
    EXPECT_EQ(RawGetStatus(server_->Port(), target), 404) << target;
  }
}

}  // namespace
}  // namespace hg::server::testing
