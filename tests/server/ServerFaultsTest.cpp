// The built binary under the faults an operator meets: a PostgreSQL that is paused or stopped, a
// damaged SQLite file, a FIFO among the served files, out-of-range header weights, badly framed
// requests, too few descriptors, and the log lines and operator endpoints that tell about them.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "PostgresCluster.h"
#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr const char* kCode = "Rk2TvQ8w";

std::string Bridge(const std::string& query) {
  return std::string("/bridge.php?spw=") + kCode + "&" + query;
}

RawReply RawGet(int port, const std::string& target, milliseconds timeout = milliseconds(3000),
                const std::string& extraHeaders = "") {
  RawConnection connection;
  if (!connection.Connect(port)) return RawReply{};
  connection.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n" + extraHeaders +
                  "Connection: close\r\n\r\n");
  return connection.Read(timeout);
}

size_t CountLines(const std::string& text, const std::string& part) {
  size_t count = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) count += line.find(part) != std::string::npos;
  return count;
}

// A web root with a page and a text file big enough to be compressed.
struct Site {
  TempDir dir;
  std::string web = (dir.path() / "web").string();
  std::string db = (dir.path() / "community.sqlite3").string();
  Site() {
    WriteFile(dir.path() / "web" / "index.html", "<p>hello</p>");
    WriteFile(dir.path() / "web" / "app.js", std::string(4000, 'j'));
  }
};

// The start line names the version, the address (IPv6 in brackets), the store and the threads;
// every line has a UTC timestamp; SIGTERM gives a stop line; the access log has one JSON line per
// reply without the query (it holds the access code).
TEST(ServerLogTest, StartStopAndAccessLinesCarryTimeAndNoSecret) {
  Site site;
  const std::string accessLog = (site.dir.path() / "access.log").string();
  const struct {
    const char* host;
    const char* urlHost;
  } hosts[] = {{"127.0.0.1", "127.0.0.1"}, {"::1", "[::1]"}};
  for (const auto& host : hosts) {
    ServerProcess server;
    std::string error;
    if (!server.Start({"--host", host.host, "--db", site.db, "--web-root", site.web, "--threads",
                       "2", "--access-log", accessLog},
                      &error)) {
      ASSERT_EQ(std::string(host.host), "::1") << error;
      continue;  // a machine without IPv6 loopback
    }
    const std::string port = std::to_string(server.port());
    EXPECT_EQ(server.AddressLine(),
              "Hushgrove is running at http://" + std::string(host.urlHost) + ":" + port + "/\n");
    if (std::string(host.host) == "127.0.0.1") {
      EXPECT_EQ(RawGet(server.port(), Bridge("rm=meta")).status, 200);
      EXPECT_EQ(RawGet(server.port(), "/index.html?utm=x").status, 200);
      EXPECT_EQ(RawGet(server.port(), "/missing.js").status, 404);
    }
    server.Kill(SIGTERM);
    const std::string log = server.Log();
    const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z hushgrove-server: .*)");
    std::istringstream lines(log);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
      EXPECT_TRUE(std::regex_match(line, stamped)) << line;
      all.push_back(line);
    }
    ASSERT_GE(all.size(), 2u) << log;
    EXPECT_NE(all.front().find("started: version " HUSHGROVE_VERSION ", listening on " +
                               std::string(host.urlHost) + ":" + port + " (http://" + host.urlHost +
                               ":" + port + "/), store sqlite, 2 threads"),
              std::string::npos)
        << all.front();
    EXPECT_NE(all.back().find("stopped on SIGTERM"), std::string::npos) << all.back();
  }

  std::ifstream in(accessLog);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(kCode), std::string::npos) << "the access code in the access log";
  EXPECT_EQ(text.find("utm"), std::string::npos) << "a query in the access log";
  std::istringstream lines(text);
  std::string line;
  std::vector<nlohmann::json> records;
  while (std::getline(lines, line)) records.push_back(nlohmann::json::parse(line, nullptr, false));
  ASSERT_EQ(records.size(), 3u) << text;
  // A line is written once its reply is sent, when the client may have sent the next request:
  // the order of lines is the order replies ended.
  std::sort(records.begin(), records.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return a.value("path", "") < b.value("path", "");
  });
  const struct {
    const char* path;
    int status;
  } expected[] = {{"/bridge.php", 200}, {"/index.html", 200}, {"/missing.js", 404}};
  for (size_t i = 0; i < records.size(); ++i) {
    const nlohmann::json& record = records[i];
    ASSERT_TRUE(record.is_object()) << i;
    EXPECT_EQ(record["method"], "GET");
    EXPECT_EQ(record["path"], expected[i].path);
    EXPECT_EQ(record["status"], expected[i].status);
    EXPECT_EQ(record["client"], "127.0.0.1");
    EXPECT_TRUE(record["bytes"].is_number() && record["duration_ms"].is_number());
    EXPECT_TRUE(std::regex_match(record["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  }
  EXPECT_EQ(records[1]["bytes"], 12);
}

// A database URL's password never reaches the log, whoever words the error (libpq echoes a
// malformed URL whole); --db "" (an unset variable) and --version answer at once.
TEST(ServerLogTest, CommandLineFaultsAndMaskedPasswords) {
  const char* const urls[] = {
      "postgresql://hushgrove:S3cretPw0rd@127.0.0.1:1/hushgrove",
      "postgresql://hushgrove:S3cretPw0rd@[::1/hushgrove",
      "postgresql://hushgrove:S3cretPw0rd@host:notaport/hushgrove",
      "postgres://hushgrove:S3cret%50w0rd@127.0.0.1:1/x?sslmode=nonsense",
  };
  for (const char* url : urls) {
    const BinaryRun run = RunServerBinary({"--port", "0", "--db", url}, seconds(15));
    EXPECT_EQ(run.exitCode, 1) << url << "\n" << run.err;
    EXPECT_EQ(run.err.find("S3cret"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Pw0rd"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("PostgreSQL"), std::string::npos) << run.err;
  }
  const BinaryRun empty = RunServerBinary({"--port", "0", "--db", ""}, seconds(10));
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.err.find("--db is empty"), std::string::npos) << empty.err;
  const BinaryRun version = RunServerBinary({"--version"}, seconds(10));
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "hushgrove-server " HUSHGROVE_VERSION "\n");
}

// A damaged file must not serve the part of its lists it can still read: the server refuses to
// start, with one line naming the file.
TEST(ServerStoreTest, DamagedSqliteFileRefusesToStart) {
  TempDir dir;
  const std::string db = (dir.path() / "community.sqlite3").string();
  nlohmann::json lists = nlohmann::json::array();
  for (int i = 0; i < 3000; ++i) {
    lists.push_back({{"listname", "Generated " + std::to_string(i)},
                     {"authname", "Ida"},
                     {"difficulty", "5"},
                     {"category", "1"},
                     {"Language", "en"},
                     {"wordlist", "rake,hose,spade,shed,barrow"}});
  }
  WriteFile(dir.path() / "lists.json", lists.dump());
  const BinaryRun add = RunServerBinary(
      {"lists", "add", (dir.path() / "lists.json").string(), "--db", db}, seconds(60));
  ASSERT_EQ(add.exitCode, 0) << add.err;
  {
    ServerProcess healthy;
    std::string error;
    ASSERT_TRUE(healthy.Start({"--db", db}, &error)) << error;
    healthy.Kill(SIGTERM);
  }
  // Pages in the middle of the file, as a failing disk or a torn copy leaves them.
  std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  ASSERT_GT(size, 40960);
  file.seekp(size / 2 / 4096 * 4096);
  const std::string garbage(8192, '\x5a');
  file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  file.close();

  const BinaryRun run = RunServerBinary({"--port", "0", "--db", db}, seconds(20));
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_EQ(run.out.find("Hushgrove is running"), std::string::npos);
  EXPECT_EQ(CountLines(run.err, "hushgrove-server:"), 1u) << run.err;
  EXPECT_NE(run.err.find(db), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
}

// While PostgreSQL is paused (SIGSTOP: connections hang) or stopped (connections refused), the
// app's files and /healthz answer at once; the catalogue is the last good one with its ETag, one
// list is 503 with Retry-After, never an empty success; /readyz turns 503 after 5 s and 200 once
// the database is back; errors are logged a few times, not per request, and counted.
TEST(ServerStoreTest, PausedOrStoppedPostgresDelaysNothingAndServesNoEmptySuccess) {
  std::string error;
  std::unique_ptr<PostgresCluster> cluster = PostgresCluster::Own(&error);
  ASSERT_TRUE(cluster) << error;
  const std::string url = cluster->NewDatabase(&error);
  ASSERT_FALSE(url.empty()) << error;
  Site site;
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", url, "--web-root", site.web, "--threads", "4",
                            "--store-timeout", "1", "--store-connect-timeout", "1"},
                           &error))
      << error;
  const int port = server.port();
  const RawReply meta = RawGet(port, Bridge("rm=meta"));
  const RawReply search = RawGet(port, Bridge("rm=search"));
  ASSERT_EQ(meta.status, 200);
  ASSERT_EQ(search.status, 200);
  ASSERT_EQ(RawGet(port, Bridge("rm=display&id=1")).status, 200);
  ASSERT_EQ(RawGet(port, "/readyz").status, 200);

  const struct {
    const char* name;
    bool (PostgresCluster::*inject)();
    bool (PostgresCluster::*heal)();
  } faults[] = {{"paused", &PostgresCluster::Pause, &PostgresCluster::Resume},
                {"stopped", &PostgresCluster::Halt, &PostgresCluster::Restart}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    const size_t linesBefore = CountLines(server.Log(), "PostgreSQL");
    ASSERT_TRUE(((*cluster).*fault.inject)());
    const Clock::time_point start = Clock::now();
    // Lists asked for all the while, by several clients at once.
    std::atomic<bool> stop{false};
    std::atomic<int> listReplies{0};
    std::atomic<int> wrongListReplies{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i) {
      clients.emplace_back([&] {
        while (!stop) {
          const RawReply one = RawGet(port, Bridge("rm=display&id=1"), milliseconds(10000));
          ++listReplies;
          if (one.status != 503 || one.Header("retry-after").empty()) ++wrongListReplies;
        }
      });
    }
    int readyStatus = 0;
    while (Clock::now() - start < seconds(7)) {
      for (const char* target : {"/index.html", "/healthz"}) {
        const Clock::time_point asked = Clock::now();
        const RawReply reply = RawGet(port, target, milliseconds(2000));
        EXPECT_EQ(reply.status, 200) << target;
        EXPECT_LT(Clock::now() - asked, milliseconds(1000)) << target << " waited for the store";
      }
      const RawReply again = RawGet(port, Bridge("rm=search"), milliseconds(2000));
      EXPECT_EQ(again.status, 200);
      EXPECT_EQ(again.Header("etag"), search.Header("etag"));
      EXPECT_EQ(again.body, search.body);
      const RawReply metaAgain = RawGet(port, Bridge("rm=meta"), milliseconds(2000));
      EXPECT_EQ(metaAgain.Header("etag"), meta.Header("etag"));
      readyStatus = RawGet(port, "/readyz", milliseconds(2000)).status;
      if (Clock::now() - start > seconds(6) && readyStatus == 503) break;
      std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(readyStatus, 503);
    stop = true;
    for (std::thread& client : clients) client.join();
    EXPECT_GT(listReplies.load(), 0);
    EXPECT_EQ(wrongListReplies.load(), 0);

    const RawReply metrics = RawGet(port, "/metrics");
    EXPECT_EQ(metrics.status, 200);
    EXPECT_EQ(metrics.body.find("hushgrove_store_errors_total 0\n"), std::string::npos);
    EXPECT_NE(metrics.body.find("hushgrove_store_ready 0\n"), std::string::npos);
    EXPECT_NE(metrics.body.find("hushgrove_requests_total{endpoint=\"bridge_display\","
                                "status=\"503\"}"),
              std::string::npos);
    EXPECT_EQ(metrics.body.find("S3cret"), std::string::npos);

    ASSERT_TRUE(((*cluster).*fault.heal)());
    const Clock::time_point healed = Clock::now();
    while (RawGet(port, "/readyz").status != 200 && Clock::now() - healed < seconds(10)) {
      std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(RawGet(port, "/readyz").status, 200);
    EXPECT_EQ(RawGet(port, Bridge("rm=display&id=1")).status, 200);
    // One line per cause per 10 s: a handful for the whole outage, whatever the requests.
    const size_t lines = CountLines(server.Log(), "PostgreSQL") - linesBefore;
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, 6u) << server.Log();
  }
}

// A FIFO (or any file that is not a regular one) in the web root is 404 at once: opening it for
// reading would wait for a writer and hold a server thread.
TEST(ServerFilesTest, AFifoInTheRootIs404AndHoldsNothing) {
  Site site;
  ASSERT_EQ(mkfifo((site.dir.path() / "web" / "pipe.js").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((site.dir.path() / "web" / "index.html.gz").c_str(), 0644), 0);
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", site.db, "--web-root", site.web, "--threads", "1"}, &error))
      << error;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RawGet(server.port(), "/pipe.js", milliseconds(2000)).status, 404);
    EXPECT_EQ(RawGet(server.port(), "/index.html", milliseconds(2000), "Accept-Encoding: gzip\r\n")
                  .status,
              200);
  }
}

// Weights outside 0..1 ("nan", "1e999", ...) make a coding unacceptable; they never reach an
// out-of-range conversion (which ends the sanitizer build).
TEST(ServerFilesTest, OutOfRangeWeightsAreParsedSafely) {
  Site site;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", site.db, "--web-root", site.web}, &error)) << error;
  const struct {
    const char* accept;
    const char* encoding;
  } cases[] = {
      {"gzip;q=nan", ""},         {"gzip;q=1e999", ""},
      {"gzip;q=-1e999", ""},      {"gzip;q=inf", ""},
      {"gzip;q=2", ""},           {"gzip;q=-0.5", ""},
      {"gzip;q=0.5x", ""},        {"gzip;q=", ""},
      {"gzip;q=0.001", "gzip"},   {"gzip;q=1", "gzip"},
      {"br;q=nan, gzip", "gzip"},
  };
  for (const auto& c : cases) {
    const RawReply reply = RawGet(server.port(), "/app.js", milliseconds(3000),
                                  std::string("Accept-Encoding: ") + c.accept + "\r\n");
    EXPECT_EQ(reply.status, 200) << c.accept;
    EXPECT_EQ(reply.Header("content-encoding"), c.encoding) << c.accept;
    ASSERT_TRUE(server.Alive()) << c.accept << "\n" << server.Log();
  }
}

// A coding the server does not know leaves the body's end unknown (400, not "no body"); HTTP/1.1
// names its Host exactly once; every reply has a Date.
TEST(ServerFilesTest, FramingAndHostFaultsAre400AndRepliesHaveADate) {
  Site site;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", site.db, "--web-root", site.web}, &error)) << error;
  const struct {
    const char* request;
    int status;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: xchunked\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
      {"GET / HTTP/1.0\r\nHost: a\r\nhost: a\r\n\r\n", 400},
      {"GET / HTTP/1.0\r\n\r\n", 200},
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", 200},
  };
  const std::regex date(
      R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d GMT)");
  for (const auto& c : cases) {
    RawConnection connection;
    ASSERT_TRUE(connection.Connect(server.port()));
    connection.Send(c.request);
    const RawReply reply = connection.Read(milliseconds(3000));
    EXPECT_EQ(reply.status, c.status) << c.request;
    EXPECT_TRUE(std::regex_match(reply.Header("date"), date)) << reply.Header("date");
  }
}

// Out of descriptors, accepting fails: the server says so (a few lines, not one per try) and
// serves again once connections close.
TEST(ServerFilesTest, RunningOutOfDescriptorsIsLoggedAndSurvived) {
  Site site;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", site.db, "--web-root", site.web, "--threads", "1"}, &error,
                           {"prlimit", "--nofile=64:64"}))
      << error;
  // The sanitizer build checks a type the first time it meets it, with a pipe it cannot make
  // once descriptors run out: meet the end of a connection once while there are some.
  EXPECT_EQ(RawGet(server.port(), "/index.html").status, 200);
  {
    RawConnection closed;
    closed.Connect(server.port());
  }
  std::this_thread::sleep_for(milliseconds(200));
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 80; ++i) {
    held.push_back(std::make_unique<RawConnection>());
    held.back()->Connect(server.port());
  }
  std::this_thread::sleep_for(milliseconds(1500));
  const size_t lines = CountLines(server.Log(), "cannot accept connections");
  EXPECT_GE(lines, 1u) << server.Log();
  EXPECT_LE(lines, 2u) << server.Log();
  held.clear();
  const Clock::time_point start = Clock::now();
  int status = -1;
  while (status != 200 && Clock::now() - start < seconds(15)) {
    status = RawGet(server.port(), "/index.html", milliseconds(1000)).status;
  }
  EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace hg::server::testing

namespace hg::server::testing {
namespace {

// Behind nginx every connection comes from nginx: with it named a trusted proxy, the per-address
// cap counts the X-Real-IP it forwards (and the access log names that client); the operator's
// endpoints answer only loopback or allowed clients, and a request a proxy forwarded counts as
// its client's, never as the proxy's.
TEST(ServerProxyTest, TrustedProxyForwardsTheClientAddress) {
  Site site;
  const std::string accessLog = (site.dir.path() / "access.log").string();
  const struct {
    bool trusted;
    int served;  // of three connections held open from 127.0.0.1 at once
  } setups[] = {{false, 2}, {true, 3}};
  for (const auto& setup : setups) {
    SCOPED_TRACE(setup.trusted ? "trusted proxy" : "no proxy");
    std::vector<std::string> args = {
        "--db", site.db,        "--web-root", site.web,           "--max-per-address",
        "2",    "--access-log", accessLog,    "--operator-allow", "10.1.0.0/16"};
    if (setup.trusted) args.insert(args.end(), {"--trusted-proxy", "127.0.0.1"});
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(args, &error)) << error;
    std::vector<std::unique_ptr<RawConnection>> held;
    int served = 0;
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<RawConnection>());
      ASSERT_TRUE(held.back()->Connect(server.port()));
      held.back()->Send("GET /index.html HTTP/1.1\r\nHost: x\r\nX-Real-IP: 203.0.113." +
                        std::to_string(i + 1) + "\r\n\r\n");
      served += held.back()->Read(milliseconds(3000)).status == 200;
    }
    EXPECT_EQ(served, setup.served);
    held.clear();
    // One kept-alive connection for what follows, once the server has seen the others close
    // and freed their places (the cap is two).
    RawConnection operatorClient;
    const Clock::time_point closed = Clock::now();
    int first = -1;
    while (first != 200 && Clock::now() - closed < seconds(3)) {
      ASSERT_TRUE(operatorClient.Connect(server.port()));
      operatorClient.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
      first = operatorClient.Read(milliseconds(3000)).status;
      if (first != 200) std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_EQ(first, 200);

    const struct {
      const char* headers;
      int status;
    } operatorCases[] = {
        {"", 200},
        {"X-Real-IP: 203.0.113.9\r\n", 404},
        {"X-Real-IP: 10.1.2.3\r\n", setup.trusted ? 200 : 404},
        {"X-Forwarded-For: 10.1.2.3\r\n", 404},
    };
    for (const auto& c : operatorCases) {
      operatorClient.Send(std::string("GET /metrics HTTP/1.1\r\nHost: x\r\n") + c.headers + "\r\n");
      const RawReply metrics = operatorClient.Read(milliseconds(3000));
      EXPECT_EQ(metrics.status, c.status) << c.headers << " " << setup.trusted;
      if (metrics.status == 200) {
        EXPECT_NE(metrics.body.find("# TYPE hushgrove_requests_total counter"), std::string::npos);
        EXPECT_NE(metrics.body.find("hushgrove_build_info{version=\"" HUSHGROVE_VERSION),
                  std::string::npos);
      }
    }
    operatorClient.Send("GET /healthz HTTP/1.1\r\nHost: x\r\nX-Real-IP: 203.0.113.9\r\n\r\n");
    EXPECT_EQ(operatorClient.Read(milliseconds(3000)).status, 200);
    server.Kill(SIGTERM);
  }
  std::ifstream in(accessLog);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Untrusted, X-Real-IP is the client's word only and the peer is logged; trusted, the client
  // it names: three pages, one refused metrics and one health check.
  EXPECT_EQ(CountLines(text, "\"path\":\"/index.html\",\"status\":200,"), 2u + 3u) << text;
  EXPECT_EQ(CountLines(text, "\"client\":\"203.0.113.1\""), 1u) << text;
  EXPECT_EQ(CountLines(text, "\"client\":\"203.0.113."), 3u + 2u) << text;
}

}  // namespace
}  // namespace hg::server::testing
