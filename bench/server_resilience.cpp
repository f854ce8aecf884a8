// hushgrove-server's figures under the loads an instance must take, the built binary run as its
// own process over the 10,000-list catalogue (SQLite), gzip accepted, all on loopback:
//   - open loop: 1,000 keep-alive clients from 50 loopback addresses asking for the catalogue
//     at 10,000 requests a second in all; reply times counted from when each request was due, so
//     a stalled server cannot hide its queue (errors, p50, p99, max);
//   - closed loop: replies a second for the catalogue and for a static file of the same size
//     from the same server (the catalogue's share of the file's rate);
//   - 10,000 connections: 5,000 busy keep-alive clients, and 5,000 new connections made
//     meanwhile one after another, each timed from its connect to the first byte of its reply
//     (errors, p50, p99).
// HUSHGROVE_BENCH_SECONDS (default 10) sets each run's length.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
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
#include <random>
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
using boost::system::error_code;

constexpr int kLists = 10000;
constexpr const char* kSearch = "/bridge.php?spw=Rk2TvQ8w&rm=search";
constexpr int kLoadThreads = 8;

int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

auto Awaitable(error_code& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

// The server binary over 10,000 lists and a web root holding a file as large as the gzip
// catalogue, for the whole run.
struct Server {
  Server() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hushgrove-resilience-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    const std::string database = (dir / "load.sqlite3").string();
    std::string error;
    {
      auto store = hg::server::ListStore::Open(database, "", &error);
      if (!store) return;
      std::vector<hg::server::CommunityList> lists;
      for (int i = 0; i < kLists; ++i) lists.push_back(hg::bench::GeneratedList(i));
      if (!store->AddLists(&lists, &error)) return;
      catalogueGzipBytes = store->CatalogueReplyBody()->gzip.size();
    }
    // Random bytes do not shrink: the file is sent as it is, as many bytes as the catalogue.
    std::filesystem::create_directories(dir / "web");
    std::string same(catalogueGzipBytes, '\0');
    std::mt19937 random(1);
    for (char& byte : same) byte = static_cast<char>(random());
    std::ofstream(dir / "web" / "same.bin", std::ios::binary) << same;
    std::ofstream(dir / "web" / "index.html") << "<!doctype html><title>Hushgrove</title>";
    std::error_code ignored;
    const std::string binary =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string() +
        "/server/hushgrove-server";
    std::vector<std::string> args = {binary,
                                     "--port",
                                     "0",
                                     "--db",
                                     database,
                                     "--seed",
                                     "",
                                     "--web-root",
                                     (dir / "web").string(),
                                     "--max-connections",
                                     "12000"};
    port = hg::bench::SpawnServer(std::move(args), &pid);
  }
  ~Server() {
    hg::bench::StopServer(pid);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  tcp::endpoint Endpoint() const {
    return tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port));
  }

  std::filesystem::path dir;
  size_t catalogueGzipBytes = 0;
  pid_t pid = 0;
  int port = 0;
};

Server& TheServer() {
  static Server server;
  return server;
}

struct Tally {
  std::mutex mutex;
  std::vector<double> milliseconds;
  std::atomic<int64_t> errors = 0;

  void Add(const std::vector<double>& local) {
    std::lock_guard lock(mutex);
    milliseconds.insert(milliseconds.end(), local.begin(), local.end());
  }
  void Report(benchmark::State& state, double seconds, const std::string& prefix = "") {
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share) {
      if (milliseconds.empty()) return 0.0;
      return milliseconds[std::min(
          milliseconds.size() - 1,
          static_cast<size_t>(share * static_cast<double>(milliseconds.size())))];
    };
    state.counters[prefix + "per_s"] = static_cast<double>(milliseconds.size()) / seconds;
    state.counters[prefix + "p50_ms"] = at(0.50);
    state.counters[prefix + "p99_ms"] = at(0.99);
    state.counters[prefix + "max_ms"] = milliseconds.empty() ? 0 : milliseconds.back();
    state.counters[prefix + "errors"] = static_cast<double>(errors.load());
  }
};

std::string Source(int i, int addresses) {
  return "127.0.1." + std::to_string(1 + i % addresses);
}

// A connection from the loopback address `source` (127.0.0.x) to the server.
asio::awaitable<bool> Connect(beast::tcp_stream& stream, const tcp::endpoint& server,
                              const std::string& source) {
  error_code error;
  stream.socket().open(tcp::v4(), error);
  if (!error) stream.socket().bind(tcp::endpoint(asio::ip::make_address(source), 0), error);
  if (!error) co_await stream.async_connect(server, Awaitable(error));
  co_return !error;
}

http::request<http::empty_body> Request(const char* target) {
  http::request<http::empty_body> request(http::verb::get, target, 11);
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::accept_encoding, "gzip, deflate, br");
  return request;
}

asio::awaitable<bool> Exchange(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                               const http::request<http::empty_body>& request) {
  error_code error;
  co_await http::async_write(stream, request, Awaitable(error));
  http::response_parser<http::string_body> parser;
  parser.body_limit(16 << 20);
  if (!error) co_await http::async_read(stream, buffer, parser, Awaitable(error));
  co_return !error && parser.get().result_int() == 200;
}

// Open loop: requests fall due every `interval` whatever the replies do; each is timed from when
// it fell due.
asio::awaitable<void> OpenLoopClient(tcp::endpoint server, std::string source,
                                     Clock::time_point first, Clock::duration interval,
                                     Clock::time_point end, Tally* tally) {
  auto executor = co_await asio::this_coro::executor;
  beast::tcp_stream stream(executor);
  std::vector<double> local;
  if (!co_await Connect(stream, server, source)) {
    ++tally->errors;
    co_return;
  }
  const auto request = Request(kSearch);
  beast::flat_buffer buffer;
  asio::steady_timer timer(executor);
  for (Clock::time_point due = first; due < end; due += interval) {
    timer.expires_at(due);
    error_code ignored;
    co_await timer.async_wait(Awaitable(ignored));
    if (!co_await Exchange(stream, buffer, request)) {
      ++tally->errors;
      break;
    }
    local.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
  }
  tally->Add(local);
}

asio::awaitable<void> ClosedLoopClient(tcp::endpoint server, std::string source, const char* target,
                                       Clock::time_point end, Tally* tally) {
  auto executor = co_await asio::this_coro::executor;
  beast::tcp_stream stream(executor);
  std::vector<double> local;
  if (!co_await Connect(stream, server, source)) {
    ++tally->errors;
    co_return;
  }
  const auto request = Request(target);
  beast::flat_buffer buffer;
  while (Clock::now() < end) {
    const auto start = Clock::now();
    if (!co_await Exchange(stream, buffer, request)) {
      ++tally->errors;
      break;
    }
    local.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  tally->Add(local);
}

// New connections, one after another at an even pace from `from` until `count` were made, each
// timed from its connect to the first byte of its reply; plain blocking sockets on a thread of
// their own, as a phone opening the app would.
void NewConnections(const tcp::endpoint& server, int count, Clock::time_point from,
                    Clock::duration spacing, Tally* tally) {
  std::vector<double> local;
  const std::string request =
      "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\n\r\n";
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_until(from + spacing * i);
    const auto start = Clock::now();
    asio::io_context io;
    tcp::socket socket(io);
    error_code error;
    socket.open(tcp::v4(), error);
    if (!error) socket.bind(tcp::endpoint(asio::ip::make_address(Source(i, 50)), 0), error);
    if (!error) socket.connect(server, error);
    if (!error) asio::write(socket, asio::buffer(request), error);
    char first = 0;
    if (!error) socket.read_some(asio::buffer(&first, 1), error);
    if (error) {
      ++tally->errors;
      continue;
    }
    local.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  tally->Add(local);
}

// Runs what `spawn` puts on the client loops until `end` (plus two seconds for stragglers).
template <typename Spawn>
void RunClients(Clock::time_point end, Spawn spawn) {
  std::vector<std::unique_ptr<asio::io_context>> loops;
  for (int i = 0; i < kLoadThreads; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
  spawn(loops);
  std::vector<std::unique_ptr<asio::steady_timer>> stops;
  for (auto& loop : loops) {
    stops.push_back(std::make_unique<asio::steady_timer>(*loop, end + std::chrono::seconds(2)));
    stops.back()->async_wait([loop = loop.get()](error_code) { loop->stop(); });
  }
  std::vector<std::thread> threads;
  for (auto& loop : loops) threads.emplace_back([loop = loop.get()] { loop->run(); });
  for (std::thread& thread : threads) thread.join();
}

void BM_OpenLoopCatalogue(benchmark::State& state) {
  Server& server = TheServer();
  if (server.port <= 0) return state.SkipWithError("the server did not start");
  const int seconds = EnvNumber("HUSHGROVE_BENCH_SECONDS", 10);
  constexpr int kClients = 1000;
  constexpr int kRate = 10000;
  for (auto _ : state) {
    Tally tally;
    const auto start = Clock::now() + std::chrono::milliseconds(500);
    const auto end = start + std::chrono::seconds(seconds);
    const Clock::duration interval = std::chrono::microseconds(1'000'000LL * kClients / kRate);
    RunClients(end, [&](auto& loops) {
      for (int i = 0; i < kClients; ++i) {
        // Spread over the interval, so the rate is even rather than in bursts.
        const auto first = start + interval * i / kClients;
        asio::co_spawn(
            *loops[static_cast<size_t>(i % kLoadThreads)],
            OpenLoopClient(server.Endpoint(), Source(i, 50), first, interval, end, &tally),
            asio::detached);
      }
    });
    tally.Report(state, seconds);
  }
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_OpenLoopCatalogue)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Arg 0: the catalogue; 1: the static file of the same size. The second run reports the share.
double catalogueRate = 0;
void BM_ClosedLoop(benchmark::State& state) {
  Server& server = TheServer();
  if (server.port <= 0) return state.SkipWithError("the server did not start");
  const int seconds = EnvNumber("HUSHGROVE_BENCH_SECONDS", 10);
  constexpr int kClients = 1000;
  const char* target = state.range(0) == 0 ? kSearch : "/same.bin";
  for (auto _ : state) {
    Tally tally;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    RunClients(end, [&](auto& loops) {
      for (int i = 0; i < kClients; ++i) {
        asio::co_spawn(*loops[static_cast<size_t>(i % kLoadThreads)],
                       ClosedLoopClient(server.Endpoint(), Source(i, 50), target, end, &tally),
                       asio::detached);
      }
    });
    tally.Report(state, seconds);
    const double rate = static_cast<double>(tally.milliseconds.size()) / seconds;
    if (state.range(0) == 0) catalogueRate = rate;
    if (state.range(0) == 1 && rate > 0) state.counters["catalogue_share"] = catalogueRate / rate;
  }
  state.counters["body_bytes"] = static_cast<double>(server.catalogueGzipBytes);
}
BENCHMARK(BM_ClosedLoop)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_TenThousandConnections(benchmark::State& state) {
  Server& server = TheServer();
  if (server.port <= 0) return state.SkipWithError("the server did not start");
  const int seconds = EnvNumber("HUSHGROVE_BENCH_SECONDS", 10);
  constexpr int kBusy = 5000;
  constexpr int kNew = 5000;
  for (auto _ : state) {
    Tally busy;
    Tally fresh;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    // The new ones in the second half of the run, once the busy ones are busy.
    std::thread prober(NewConnections, server.Endpoint(), kNew,
                       start + std::chrono::seconds(seconds) / 2,
                       std::chrono::seconds(seconds) / 2 / kNew, &fresh);
    RunClients(end, [&](auto& loops) {
      // Within the per-address cap: 25 addresses of 200 busy clients each.
      for (int i = 0; i < kBusy; ++i) {
        asio::co_spawn(*loops[static_cast<size_t>(i % kLoadThreads)],
                       ClosedLoopClient(server.Endpoint(), "127.0.2." + std::to_string(1 + i % 25),
                                        "/index.html", end, &busy),
                       asio::detached);
      }
    });
    prober.join();
    busy.Report(state, seconds, "busy_");
    fresh.Report(state, seconds, "new_");
  }
}
BENCHMARK(BM_TenThousandConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
