// hushgrove-server under many clients: the built binary (run as its own process, so that its
// memory is measured alone) serves the 10,000-list catalogue gzip-compressed to 1,000 concurrent
// keep-alive clients; then the same with 200 slow clients alongside that send a header byte a
// second. Reports replies per second, reply times (p50, p99, max), errors and the server's peak
// resident memory. Each run lasts HUSHGROVE_BENCH_SECONDS (default 20); the server gets
// HUSHGROVE_BENCH_SERVER_THREADS threads (default: one per core), the clients
// HUSHGROVE_BENCH_LOAD_THREADS (default 8).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <algorithm>
#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "ListStore.h"
#include "generated_lists.h"
#include "server_process.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr int kLists = 10000;
constexpr int kClients = 1000;
constexpr int kSlowClients = 200;
constexpr const char* kSearch = "/bridge.php?spw=Rk2TvQ8w&rm=search";

// An unset and an empty variable both give the fallback. Text without a leading number comes out
// of atoi as 0, so callers guard against 0 where it matters.
int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Taken from the running executable rather than the working directory, so the benchmark finds the
// server in the server/ folder beside it wherever it is started from.
std::string BinaryDir() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string();
}

using hg::bench::GeneratedList;

// The server binary over a database of 10,000 lists, for the whole run.
struct ServerUnderLoad {
  // Any early return leaves port and pid at 0: the benchmark then skips with an error and the
  // destructor has no process to stop.
  ServerUnderLoad() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hushgrove-load-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    const std::string database = (dir / "load.sqlite3").string();
    std::string error;
    {
      // The inner scope closes this process's store before the server opens the same database
      // file.
      auto store = hg::server::ListStore::Open(database, "", &error);
      if (!store) return;
      std::vector<hg::server::CommunityList> lists;
      for (int i = 0; i < kLists; ++i) lists.push_back(GeneratedList(i));
      if (!store->AddLists(&lists, &error)) return;
    }
    const std::string binary = BinaryDir() + "/server/hushgrove-server";
    // Port 0 lets the system pick a free port, which SpawnServer reads back from the server's
    // first output line. The connection limit of 8192 leaves room above the 1,200 clients, which
    // share one loopback address.
    std::vector<std::string> args = {binary,   "--port",
                                     "0",      "--db",
                                     database, "--seed",
                                     "",       "--max-per-address",
                                     "0",      "--max-connections",
                                     "8192"};
    if (const int threads = EnvNumber("HUSHGROVE_BENCH_SERVER_THREADS", 0); threads > 0) {
      args.insert(args.end(), {"--threads", std::to_string(threads)});
    }
    port = hg::bench::SpawnServer(std::move(args), &pid);
  }
  ~ServerUnderLoad() {
    // StopServer waits for the process to exit, so the database is no longer in use when its
    // directory is removed.
    hg::bench::StopServer(pid);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Peak resident memory so far, in MiB.
  double PeakRssMiB() const {
    // The kernel writes this line in kB, for example "VmHWM: 204800 kB", which gives 200 MiB. The
    // mark covers the whole life of the process, so a later run also reports an earlier run's
    // peak.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string text;
    while (std::getline(in, text)) {
      if (text.rfind("VmHWM:", 0) == 0) return std::atof(text.c_str() + 6) / 1024.0;
    }
    return 0;
  }

  std::filesystem::path dir;
  pid_t pid = 0;
  int port = 0;
};

ServerUnderLoad& Server() {
  // Built on the first call and shared by both runs, so the 10,000 lists are stored once.
  static ServerUnderLoad server;
  return server;
}

// Shared by the clients on all load threads: the vector is changed only under the mutex, the
// counters are atomic. The benchmark reads the vector without the lock, but only after joining the
// threads.
struct Tally {
  std::mutex mutex;
  std::vector<double> milliseconds;
  std::atomic<int64_t> errors = 0;
  std::atomic<int64_t> connections = 0;
  std::atomic<int64_t> running = 0;  // clients not finished when the run was stopped
};

asio::awaitable<void> KeepAliveClient(tcp::endpoint endpoint, Clock::time_point end, Tally* tally) {
  auto executor = co_await asio::this_coro::executor;
  // Times are gathered per client and merged once at the end, so clients do not contend for the
  // lock on each reply. A client cut off when its loop stops never merges its times.
  std::vector<double> local;
  local.reserve(100000);
  boost::system::error_code error;
  beast::tcp_stream stream(executor);
  co_await stream.async_connect(endpoint, asio::redirect_error(asio::use_awaitable, error));
  // A failed connect skips the request loop and adds no error; it shows as a "connected" counter
  // below 1,000.
  if (!error) ++tally->connections;
  http::request<http::empty_body> request(http::verb::get, kSearch, 11);
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::accept_encoding, "gzip, deflate, br");
  // Kept across replies, because a read may take in bytes beyond the current message.
  beast::flat_buffer buffer;
  // The end is checked only between requests, so a request sent just before it is still awaited
  // and counted.
  while (!error && Clock::now() < end) {
    const auto start = Clock::now();
    co_await http::async_write(stream, request, asio::redirect_error(asio::use_awaitable, error));
    // A parser reads one message, so each reply needs a new one. The body limit is raised to 16
    // MiB, and 64 KiB is reserved up front to spare regrowth while reading.
    http::response_parser<http::string_body> parser;
    parser.body_limit(16 << 20);
    parser.get().body().reserve(64 << 10);
    if (!error) {
      co_await http::async_read(stream, buffer, parser,
                                asio::redirect_error(asio::use_awaitable, error));
    }
    // The first failure ends this client for good, so each error also lowers the load for the rest
    // of the run.
    if (error || parser.get().result_int() != 200) {
      ++tally->errors;
      break;
    }
    local.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::lock_guard lock(tally->mutex);
  tally->milliseconds.insert(tally->milliseconds.end(), local.begin(), local.end());
  --tally->running;
}

// Sends one header byte a second and reconnects when the server's header time-out ends it.
asio::awaitable<void> SlowClient(tcp::endpoint endpoint, Clock::time_point end) {
  auto executor = co_await asio::this_coro::executor;
  // These are 35 bytes, so at one a second the header stays incomplete for about half a minute.
  const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  asio::steady_timer timer(executor);
  while (Clock::now() < end) {
    boost::system::error_code error;
    tcp::socket socket(executor);
    co_await socket.async_connect(endpoint, asio::redirect_error(asio::use_awaitable, error));
    for (size_t i = 0; !error && i < request.size() && Clock::now() < end; ++i) {
      co_await asio::async_write(socket, asio::buffer(request.data() + i, 1),
                                 asio::redirect_error(asio::use_awaitable, error));
      timer.expires_after(std::chrono::seconds(1));
      co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, error));
    }
  }
}

// Arg: slow clients alongside the 1,000 keep-alive ones.
void BM_CatalogueUnderLoad(benchmark::State& state) {
  ServerUnderLoad& server = Server();
  if (server.port <= 0) {
    state.SkipWithError("the server did not start");
    return;
  }
  const int seconds = EnvNumber("HUSHGROVE_BENCH_SECONDS", 20);
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"),
                               static_cast<uint16_t>(server.port));
  for (auto _ : state) {
    Tally tally;
    // One event loop per client thread, as in the server: a shared loop would be the bottleneck.
    const int loadThreads = std::max(1, EnvNumber("HUSHGROVE_BENCH_LOAD_THREADS", 8));
    std::vector<std::unique_ptr<asio::io_context>> loops;
    // Each loop is run by exactly one thread, so a client's stream, buffer and timer need no
    // further locking.
    for (int i = 0; i < loadThreads; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    for (int i = 0; i < state.range(0); ++i) {
      // Clients are dealt out in turn: with 8 loops, 1,000 keep-alive clients make 125 on each.
      // Spawning only queues them; nothing runs until the threads call run().
      asio::co_spawn(*loops[static_cast<size_t>(i % loadThreads)], SlowClient(endpoint, end),
                     asio::detached);
    }
    tally.running = kClients;
    for (int i = 0; i < kClients; ++i) {
      asio::co_spawn(*loops[static_cast<size_t>(i % loadThreads)],
                     KeepAliveClient(endpoint, end, &tally), asio::detached);
    }
    // A client still waiting for a reply two seconds after the end is counted, not waited for.
    std::vector<std::unique_ptr<asio::steady_timer>> stops;
    for (auto& loop : loops) {
      // The pending timer also keeps run() from returning early, so every loop lasts until two
      // seconds after the end even if its clients have finished.
      stops.push_back(std::make_unique<asio::steady_timer>(*loop, end + std::chrono::seconds(2)));
      stops.back()->async_wait([loop = loop.get()](boost::system::error_code) { loop->stop(); });
    }
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (auto& loop : loops) threads.emplace_back([loop = loop.get()] { loop->run(); });
    for (std::thread& thread : threads) thread.join();
    // Capped at the end, so the two seconds of grace do not lower the reply rate.
    const double elapsed =
        std::chrono::duration<double>(std::min(Clock::now(), end) - start).count();
    std::sort(tally.milliseconds.begin(), tally.milliseconds.end());
    const auto at = [&](double share) {
      if (tally.milliseconds.empty()) return 0.0;
      // With 5 times, a share of 0.50 gives index 2, the median, and 0.99 gives index 4, the
      // largest. The empty case must be handled first, since size() - 1 would wrap around.
      return tally.milliseconds[std::min(
          tally.milliseconds.size() - 1,
          static_cast<size_t>(share * static_cast<double>(tally.milliseconds.size())))];
    };
    state.counters["replies_per_s"] = static_cast<double>(tally.milliseconds.size()) / elapsed;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = tally.milliseconds.empty() ? 0 : tally.milliseconds.back();
    state.counters["errors"] = static_cast<double>(tally.errors.load());
    state.counters["connected"] = static_cast<double>(tally.connections.load());
    state.counters["unfinished"] = static_cast<double>(tally.running.load());
    state.counters["peak_rss_MiB"] = server.PeakRssMiB();
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
  }
}
// One iteration already lasts the full set time. Real time is used because the work happens in
// other threads while this one waits in join. The run without slow clients comes first, so its
// memory peak is free of theirs.
BENCHMARK(BM_CatalogueUnderLoad)
    ->Arg(0)
    ->Arg(kSlowClients)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
