// The built server binary probed as an attacker would: byte ranges past the end, symbolic links
// out of the web root and the packs, header and body floods, slow and idle clients while others
// are served, connection caps, malformed requests, and log lines that keep the access code out.
#include <gtest/gtest.h>

#include <thread>

#include "Crypto.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Starts the server binary as its own process and talks to it over raw sockets, so even malformed
// requests arrive byte for byte. The fixture makes one set of folders and one server for its whole
// suite; Get builds the request text, and Ask sends it on a new connection and returns the reply.
// Tests of slow, idle and flooding clients hold their connections themselves, as they need them
// for more than one exchange. Their waits are measured against the 2 s header time-out and 1 s
// idle time-out set at the start. The cap test runs a separate server with low caps.
constexpr milliseconds kReplyTime{3000};
// Valid offsets are 0 to 28. The range table has this length written into its expected values, so
// the two change together.
const std::string kFile = "abcdefghijklmnopqrstuvwxyz012";  // 29 bytes

// Each line in headers has to bring its own "\r\n"; the last "\r\n" here ends the header block.
// The target goes in unencoded, so a bad escape reaches the server as written.
std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

class HttpHardeningTest : public ::testing::Test {
 protected:
  // Runs once, so the server, its log and its open connections are shared by the tests of this
  // fixture.
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    const std::filesystem::path root = dir_->path();
    WriteFile(root / "web" / "file.txt", kFile);
    WriteFile(root / "web" / "index.html", "<p>home</p>");
    WriteFile(root / "outside" / "secret.txt", "outside the root");
    WriteFile(root / "packs" / "en" / "manifest.json", "{}");
    WriteFile(root / "outside-pack" / "clips.bin", "outside the packs");
    // The links cover an absolute and a relative way out of the root, a linked file and a linked
    // folder, plus one link that stays inside. Both files outside contain the word "outside",
    // which the link test searches for in replies.
    std::filesystem::create_symlink(root / "outside" / "secret.txt", root / "web" / "link-out.txt");
    std::filesystem::create_symlink("../outside", root / "web" / "dir-out");
    std::filesystem::create_symlink("file.txt", root / "web" / "link-in.txt");
    std::filesystem::create_symlink(root / "outside-pack" / "clips.bin",
                                    root / "packs" / "en" / "clips.bin");
    std::filesystem::create_symlink(root / "outside-pack", root / "packs" / "de");
    server_ = new ServerProcess();
    std::string error;
    // The caps keep their defaults, which have to leave room for the 150 idle connections, and one
    // more, that a later test opens from one address.
    ASSERT_TRUE(
        server_->Start({"--threads", "2", "--header-timeout", "2", "--idle-timeout", "1", "--db",
                        (root / "lists.sqlite3").string(), "--seed", SeedPath(), "--web-root",
                        (root / "web").string(), "--packs", (root / "packs").string()},
                       &error))
        << error;
  }
  // The server goes first, because its database and the files it serves are in the folder that is
  // removed next.
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }

  // A failed connect or send gives an empty RawReply and does not stop the test, so it shows up in
  // the caller's checks.
  static RawReply Ask(const std::string& request, bool head = false) {
    RawConnection connection;
    if (!connection.Connect(server_->port()) || !connection.Send(request)) return {};
    return connection.Read(kReplyTime, head);
  }

  // The value is the Base64 form of the SHA-256 hash of "gameId:publicApiKey". The line ends in
  // "\r\n", so it can be passed to Get as it is.
  static std::string PackAuthorization() {
    const ServerConfig config = TestConfig();
    return "X-Authorization: " + Sha256Base64(config.gameId + ":" + config.publicApiKey) + "\r\n";
  }

  static TempDir* dir_;
  static ServerProcess* server_;
};

TempDir* HttpHardeningTest::dir_ = nullptr;
ServerProcess* HttpHardeningTest::server_ = nullptr;

TEST_F(HttpHardeningTest, RangesServeOnlyTheFilesOwnBytes) {
  // An end past the file is cut to 28, so 28-128 gives one byte, and a suffix of 5 starts at 29 -
  // 5 = 24. 18446744073709551616 is 2^64, one more than 64 bits hold, and must be cut as well, not
  // wrap to 0. A start at 29 or later, or a suffix of 0, selects nothing and gives 416. Several
  // ranges, a reversed range, unreadable text or another unit make the server ignore the header
  // and send the whole file.
  const struct {
    const char* range;
    int status;
    const char* contentRange;  // "" when none is expected
    std::string body;
  } cases[] = {
      {"bytes=0-4", 206, "bytes 0-4/29", "abcde"},
      {"bytes=28-128", 206, "bytes 28-28/29", "2"},
      {"bytes=0-262143", 206, "bytes 0-28/29", kFile},
      {"bytes=-5", 206, "bytes 24-28/29", "yz012"},
      {"bytes=-100", 206, "bytes 0-28/29", kFile},
      {"bytes=10-", 206, "bytes 10-28/29", kFile.substr(10)},
      {"bytes=0-18446744073709551616", 206, "bytes 0-28/29", kFile},
      {"bytes=100-", 416, "bytes */29", ""},
      {"bytes=29-29", 416, "bytes */29", ""},
      {"bytes=-0", 416, "bytes */29", ""},
      {"bytes=18446744073709551615-", 416, "bytes */29", ""},
      {"bytes=0-1,3-4", 200, "", kFile},
      {"bytes=0-1, 28-128", 200, "", kFile},
      {"bytes=5-2", 200, "", kFile},
      {"bytes=abc", 200, "", kFile},
      {"items=0-4", 200, "", kFile},
  };
  for (const auto& c : cases) {
    const RawReply reply = Ask(Get("/file.txt", std::string("Range: ") + c.range + "\r\n"));
    EXPECT_EQ(reply.status, c.status) << c.range;
    EXPECT_EQ(reply.Header("content-range"), c.contentRange) << c.range;
    EXPECT_EQ(reply.body, c.body) << c.range;
    // The length is that of the part sent, not of the file, and is "0" for a 416.
    EXPECT_EQ(reply.Header("content-length"), std::to_string(c.body.size())) << c.range;
  }
  // A range is counted in the file's own bytes even when the client also accepts gzip.
  const RawReply index =
      Ask(Get("/index.html", "Range: bytes=0-262143\r\nAccept-Encoding: gzip, br\r\n"));
  EXPECT_EQ(index.status, 206);
  EXPECT_EQ(index.body, "<p>home</p>");
  EXPECT_EQ(index.Header("content-encoding"), "");
}

TEST_F(HttpHardeningTest, SymbolicLinksDoNotLeaveTheirRoots) {
  const std::string authorization = PackAuthorization();
  // A link that leads out gets 404, while one that stays inside is served. In the "de" case the
  // folder is the link and clips.bin an ordinary file, so checking only the last part of the path
  // would miss it. Dot segments are refused with 400, both plain and percent-encoded.
  const struct {
    std::string target;
    std::string headers;
    int status;
  } cases[] = {
      {"/link-out.txt", "", 404},
      {"/dir-out/secret.txt", "", 404},
      {"/link-in.txt", "", 200},
      {"/api/asset-bundles/hushgrove/en/clips.bin", authorization, 404},
      {"/api/asset-bundles/hushgrove/de/clips.bin", authorization, 404},
      {"/api/asset-bundles/hushgrove/en/manifest.json", authorization, 200},
      {"/../outside/secret.txt", "", 400},
      {"/%2e%2e/outside/secret.txt", "", 400},
  };
  for (const auto& c : cases) {
    const RawReply reply = Ask(Get(c.target, c.headers));
    EXPECT_EQ(reply.status, c.status) << c.target;
    // Checked apart from the status, so leaked content is noticed whatever code comes with it.
    EXPECT_EQ(reply.body.find("outside"), std::string::npos) << c.target;
  }
}

TEST_F(HttpHardeningTest, OversizedHeadersAre431AndTheServerGoesOn) {
  std::string hundred;
  // 99 fields and the Host line from Get make exactly 100, the highest count accepted. They are
  // short, about 1.5 KB in all, so the 16 KiB limit plays no part.
  for (int i = 0; i < 99; ++i) hundred += "X-Field-" + std::to_string(i) + ": v\r\n";
  std::string tenThousand;
  // This breaks both limits, the field count and the byte size.
  for (int i = 0; i < 10000; ++i) tenThousand += "X-F" + std::to_string(i) + ": v\r\n";
  const struct {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"100 fields with Host", Get("/file.txt", hundred), 200},
      {"101 fields", Get("/file.txt", hundred + "X-One-More: v\r\n"), 431},
      {"10,000 fields", Get("/file.txt", tenThousand), 431},
      {"one 17 KiB field", Get("/file.txt", "X-Big: " + std::string(17 * 1024, 'a') + "\r\n"), 431},
      {"a 17 KiB target", Get("/file.txt?" + std::string(17 * 1024, 'a')), 431},
  };
  // The 17 KiB target also gives 431, so the request line falls under the same rule as the fields.
  for (const auto& c : cases) EXPECT_EQ(Ask(c.request).status, c.status) << c.what;
  EXPECT_EQ(Ask(Get("/file.txt")).status, 200);
}

TEST_F(HttpHardeningTest, BodiesAreRefusedUnreadAndOtherMethodsAre405) {
  // Measured before any body is announced, as the base for the memory check at the end.
  const long before = server_->ResidentKiB();
  // A request that announces a body gets 413 whatever its method; only without one does the method
  // decide, so a POST of length 0 gets 405. The 512 MiB are never sent, so the reply has to come
  // from the header alone.
  const struct {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"512 MiB POST", "POST /bridge.php HTTP/1.1\r\nHost: x\r\nContent-Length: 536870912\r\n\r\n",
       413},
      {"GET with a body", "GET /file.txt HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n", 413},
      {"chunked GET", "GET /file.txt HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
       413},
      {"POST without a body", "POST /bridge.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
       405},
      {"DELETE", "DELETE /file.txt HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"OPTIONS", "OPTIONS /file.txt HTTP/1.1\r\nHost: x\r\n\r\n", 405},
  };
  for (const auto& c : cases) {
    const RawReply reply = Ask(c.request);
    EXPECT_EQ(reply.status, c.status) << c.what;
    if (c.status == 405) EXPECT_EQ(reply.Header("allow"), "GET, HEAD") << c.what;
  }
  // Sending a large body anyway after the refusal does not make the server keep it.
  RawConnection flood;
  ASSERT_TRUE(flood.Connect(server_->port()));
  ASSERT_TRUE(
      flood.Send("POST /bridge.php HTTP/1.1\r\nHost: x\r\nContent-Length: 67108864\r\n\r\n"));
  // 64 chunks of 1 MiB are the 67108864 bytes announced above. The loop ends early if a send
  // fails, as it may once the server has closed the connection.
  const std::string chunk(1 << 20, 'x');
  for (int i = 0; i < 64 && flood.Send(chunk); ++i) {
  }
  // The numbers are in KiB, so the limit is 32 MiB, half of what the client tries to send. Keeping
  // the whole body in memory would exceed it.
  EXPECT_LT(server_->ResidentKiB() - before, 32 * 1024);
}

TEST_F(HttpHardeningTest, MalformedRequestsAre400) {
  // "%00" decodes to a NUL, which would end a C string after "file.txt" and so name another file.
  // The two lengths contradict each other, and that gives 400, not the 413 of a plain body.
  const struct {
    const char* what;
    std::string request;
  } cases[] = {
      {"not HTTP", "HELLO THERE\r\n\r\n"},
      {"no version", "GET /file.txt\r\n\r\n"},
      {"field without a colon", "GET /file.txt HTTP/1.1\r\nHost x\r\n\r\n"},
      {"absolute target", "GET http://elsewhere/file.txt HTTP/1.1\r\nHost: x\r\n\r\n"},
      {"NUL in the path", Get("/file.txt%00.html")},
      {"bad escape", Get("/file%zz.txt")},
      {"two lengths",
       "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.request).status, 400) << c.what;
}

TEST_F(HttpHardeningTest, SlowClientsDoNotStopOthersAndAreCutOff) {
  // Far more slow clients than server threads, each sending a header byte at a time.
  std::vector<RawConnection> slow(40);
  for (RawConnection& connection : slow) ASSERT_TRUE(connection.Connect(server_->port()));
  const std::string request = Get("/file.txt");
  const auto start = Clock::now();
  // Six bytes sent 200 ms apart take about 1.2 s, less than the 2 s time-out, so the slow
  // connections are still open while the normal requests are timed.
  for (size_t byte = 0; byte < 6; ++byte) {
    for (RawConnection& connection : slow) connection.Send(request.substr(byte, 1));
    const auto asked = Clock::now();
    const RawReply reply = Ask(request);
    EXPECT_EQ(reply.status, 200);
    EXPECT_LT(Clock::now() - asked, milliseconds(1000)) << "a normal client waited";
    std::this_thread::sleep_for(milliseconds(200));
  }
  // The header time-out (2 s here) ends them all, counted from their first byte.
  for (RawConnection& connection : slow) {
    // The limit is 4 s from the common start, not 4 s for each connection, so the time left
    // shrinks as the loop goes on and 40 waits cannot add up.
    const auto left = milliseconds(4000) - (Clock::now() - start);
    EXPECT_TRUE(connection.ClosedWithin(std::chrono::duration_cast<milliseconds>(left)));
  }
  EXPECT_NE(server_->Log().find("refused 408 (header not complete in time) from 127.0.0.1"),
            std::string::npos);
}

TEST_F(HttpHardeningTest, IdleConnectionsCloseAndDoNotCrowdOthersOut) {
  // These connect and send nothing, yet the normal request below must still be answered.
  std::vector<RawConnection> idle(150);
  for (RawConnection& connection : idle) ASSERT_TRUE(connection.Connect(server_->port()));
  const RawReply served = Ask(Get("/file.txt"));
  EXPECT_EQ(served.status, 200);
  // A kept-alive connection stays open between requests, then closes after the idle time (1 s).
  RawConnection kept;
  ASSERT_TRUE(kept.Connect(server_->port()));
  ASSERT_TRUE(kept.Send(Get("/file.txt")));
  EXPECT_EQ(kept.Read(kReplyTime).status, 200);
  // 500 ms is half the idle time, so the connection must still be open. The second request then
  // goes over the same connection and starts the idle time again.
  EXPECT_FALSE(kept.ClosedWithin(milliseconds(500)));
  ASSERT_TRUE(kept.Send(Get("/index.html")));
  EXPECT_EQ(kept.Read(kReplyTime).status, 200);
  // The idle time is 1 s, which leaves 1.5 s of slack for a busy machine.
  EXPECT_TRUE(kept.ClosedWithin(milliseconds(2500)));
  // Connections that never sent a byte are gone by the header time-out.
  for (RawConnection& connection : idle) EXPECT_TRUE(connection.ClosedWithin(milliseconds(2500)));
}

TEST_F(HttpHardeningTest, RefusalsAreLoggedWithoutTheAccessCode) {
  const std::string code = TestConfig().accessCode;
  std::string fields;
  // 120 fields are over the limit of 100, and each carries the code, so a log line that quoted a
  // header would show it.
  for (int i = 0; i < 120; ++i) fields += "X-F" + std::to_string(i) + ": " + code + "\r\n";
  EXPECT_EQ(Ask(Get("/bridge.php?spw=" + code + "&rm=meta", fields)).status, 431);
  // Here the code is in the target, so the refusal for the method must not log the query either.
  EXPECT_EQ(Ask("PUT /bridge.php?spw=" + code + " HTTP/1.1\r\nHost: x\r\n\r\n").status, 405);
  const std::string log = server_->Log();
  EXPECT_NE(log.find("refused 431 (too many header fields) from 127.0.0.1"), std::string::npos);
  EXPECT_NE(log.find("refused 405 (method not served) from 127.0.0.1"), std::string::npos);
  EXPECT_EQ(log.find(code), std::string::npos);
}

// Caps: at most 3 connections from one address, 5 in all; a refused client gets a 503 it can
// read, and a freed place is taken again.
TEST(HttpConnectionCapsTest, PerAddressAndTotalCapsRefuseCleanly) {
  // Declared before the server, so it is destroyed after it and the database folder outlives the
  // process.
  TempDir dir;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--max-per-address", "3", "--max-connections", "5", "--db",
                            (dir.path() / "lists.sqlite3").string(), "--seed", SeedPath()},
                           &error))
      << error;
  const std::string meta = Get("/bridge.php?spw=" + TestConfig().accessCode + "&rm=meta");
  // The connections stay in the vector because an idle one still counts towards the caps. Reading
  // each reply makes sure the server has accepted that connection before the next one is opened.
  std::vector<RawConnection> first(3);
  for (RawConnection& connection : first) {
    ASSERT_TRUE(connection.Connect(server.port()));
    ASSERT_TRUE(connection.Send(meta));
    EXPECT_EQ(connection.Read(kReplyTime).status, 200);
  }
  RawConnection refused;
  ASSERT_TRUE(refused.Connect(server.port()));
  // The result is not checked, because the server may refuse and close before the request is
  // written; what counts is the reply.
  refused.Send(meta);
  const RawReply busy = refused.Read(kReplyTime);
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.Header("retry-after"), "5");
  EXPECT_TRUE(refused.ClosedWithin(kReplyTime));

  // Other addresses fill the total cap.
  std::vector<RawConnection> others(2);
  for (size_t i = 0; i < others.size(); ++i) {
    ASSERT_TRUE(others[i].Connect(server.port(), "127.0.0." + std::to_string(2 + i)));
    others[i].Send(meta);
    EXPECT_EQ(others[i].Read(kReplyTime).status, 200);
  }
  RawConnection overTotal;
  // This address has no other connection, so only the total cap can refuse it.
  ASSERT_TRUE(overTotal.Connect(server.port(), "127.0.0.9"));
  overTotal.Send(meta);
  EXPECT_EQ(overTotal.Read(kReplyTime).status, 503);

  first[0].Close();
  // The server notices the close on its own schedule; a few tries allow for that.
  int status = -1;
  for (int attempt = 0; attempt < 20 && status != 200; ++attempt) {
    RawConnection again;
    ASSERT_TRUE(again.Connect(server.port()));
    again.Send(meta);
    status = again.Read(kReplyTime).status;
    if (status != 200) std::this_thread::sleep_for(milliseconds(50));
  }
  EXPECT_EQ(status, 200);
  // The two refusals send the same status, and only the log tells which cap was reached.
  EXPECT_NE(server.Log().find("refused 503 (connections from one address at the cap)"),
            std::string::npos);
  EXPECT_NE(server.Log().find("refused 503 (open connections at the cap) from 127.0.0.9"),
            std::string::npos);
}

}  // namespace
}  // namespace hg::server::testing
