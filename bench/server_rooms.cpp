// Table rooms on one hushgrove-server instance: 2,000 rooms of one host and seven seats (16,000
// WebSockets), each host sending a message to all its seats once a second. Reports the time
// from a host's send to each seat's receipt (p50, p99, max), the rooms and connections made,
// errors, and the server's peak resident memory. The server runs as its own process so that
// its memory is measured alone. The clients spread over the loopback addresses 127.0.0.1-16 so
// that ephemeral ports do not run short. HUSHGROVE_BENCH_ROOMS (2000), HUSHGROVE_BENCH_SECONDS
// (20) of sending, HUSHGROVE_BENCH_SERVER_THREADS (one per core), HUSHGROVE_BENCH_LOAD_THREADS
// (4).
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
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server_process.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;
using Socket = websocket::stream<beast::tcp_stream>;

constexpr int kSeatsPerRoom = 7;
constexpr int kSourceAddresses = 16;

// An unset or empty variable gives the fallback. Anything else goes through atoi, so "0" is taken
// as 0 and not as the fallback.
int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Makes a co_await store its outcome in the given error instead of throwing. The error must live
// until the operation has completed, and success clears it.
auto Awaitable(error_code& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

std::string BinaryDir() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string();
}

// Both processes hold a descriptor per connection.
void RaiseDescriptorLimit() {
  // Raises the soft limit to the hard one, which needs no privileges. A child process inherits the
  // limits in force when it starts, so this has to run before the server is spawned.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

long DescriptorLimit() {
  rlimit limit{};
  // A failed query counts as 0 descriptors, which makes the benchmark skip instead of running into
  // errors later.
  return getrlimit(RLIMIT_NOFILE, &limit) == 0 ? static_cast<long>(limit.rlim_cur) : 0;
}

// Owns the server process and the temporary directory with its database. Both last as long as this
// object, so memory can be read until the benchmark function returns.
struct RoomServer {
  RoomServer() {
    // mkdtemp replaces the X's in place, so the pattern has to be a modifiable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hushgrove-rooms-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    const std::string binary = BinaryDir() + "/server/hushgrove-server";
    std::vector<std::string> args = {binary,
                                     "--port",
                                     "0",
                                     "--db",
                                     (dir / "lists.sqlite3").string(),
                                     "--max-connections",
                                     "0",
                                     "--max-per-address",
                                     "0",
                                     "--rooms-per-address",
                                     "0",
                                     "--room-join-failures",
                                     "0"};
    if (const int threads = EnvNumber("HUSHGROVE_BENCH_SERVER_THREADS", 0); threads > 0) {
      // Passed only for a positive number; otherwise the server keeps its own default.
      args.insert(args.end(), {"--threads", std::to_string(threads)});
    }
    port = hg::bench::SpawnServer(std::move(args), &pid);
  }
  ~RoomServer() {
    // The server is stopped before its directory goes, so that the database is not removed from
    // under it. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    hg::bench::StopServer(pid);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // A line of /proc/PID/status in MiB ("VmHWM:" the peak, "VmRSS:" now).
  double StatusMiB(const std::string& field) const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string text;
    while (std::getline(in, text)) {
      // The kernel gives these fields in kB and atof skips the padding before the number: "VmHWM:
      // 204800 kB" becomes 200. A missing field or a process that is gone gives 0.
      if (text.rfind(field, 0) == 0) return std::atof(text.c_str() + field.size()) / 1024.0;
    }
    return 0;
  }

  std::filesystem::path dir;
  pid_t pid = 0;
  int port = 0;
};

// What one client thread measured; merged when the threads have finished.
struct Tally {
  std::vector<double> milliseconds;
  int64_t errors = 0;
  int64_t connections = 0;
  // Only rooms with all seven seats filled count here, while connections also counts the host and
  // seats of a partly filled room.
  int64_t rooms = 0;
  int64_t sent = 0;
};

// Shared by all load threads. The two times are plain fields: they are set once setup is over and
// before the senders are posted to the loops, and are not changed after that.
struct Run {
  int port = 0;
  Clock::time_point sendFrom;  // hosts start sending here
  Clock::time_point sendUntil;
  std::atomic<int> roomsReady = 0;
};

// Connects from a chosen loopback address and does the WebSocket handshake. The first failure to
// open, bind or connect skips the steps after it, and the result is false.
asio::awaitable<bool> Open(Socket& ws, int port, int source, const std::string& target) {
  error_code error;
  tcp::socket& socket = beast::get_lowest_layer(ws).socket();
  socket.open(tcp::v4(), error);
  const std::string from = "127.0.0." + std::to_string(1 + source % kSourceAddresses);
  if (!error) socket.bind(tcp::endpoint(asio::ip::make_address(from), 0), error);
  const tcp::endpoint server(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port));
  if (!error) co_await socket.async_connect(server, Awaitable(error));
  if (!error) {
    // Without this, small messages could be held back to be merged, and that delay would show up
    // in the measured times.
    socket.set_option(tcp::no_delay(true), error);
    // The client settings put a time limit on the handshake but none on idling, so a seat may wait
    // quietly while the other rooms are made.
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    co_await ws.async_handshake("127.0.0.1", target, Awaitable(error));
  }
  co_return !error;
}

// Sends one message and takes the next one received as its answer, so it must finish before a
// reader coroutine starts on the same socket. A failed transfer gives null and unreadable text a
// discarded value; both fail the callers' is_object() test.
asio::awaitable<nlohmann::json> Exchange(Socket& ws, const nlohmann::json& hello) {
  error_code error;
  const std::string text = hello.dump();
  co_await ws.async_write(asio::buffer(text), Awaitable(error));
  beast::flat_buffer buffer;
  if (!error) co_await ws.async_read(buffer, Awaitable(error));
  if (error) co_return nlohmann::json();
  co_return nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
}

// A seat: every message's send time is in its data ("t", nanoseconds of the steady clock).
asio::awaitable<void> Seat(std::shared_ptr<Socket> ws, Run* run, Tally* tally) {
  beast::flat_buffer buffer;
  for (;;) {
    error_code error;
    // A read appends to the buffer, so the previous message has to go first.
    buffer.clear();
    co_await ws->async_read(buffer, Awaitable(error));
    if (error) break;
    // Taken before the text is copied and searched, so that this work is not counted as delivery
    // time.
    const auto now = Clock::now();
    const std::string text = beast::buffers_to_string(buffer.data());
    const size_t at = text.find("\"t\":");
    if (at == std::string::npos) continue;
    // The 4 skips the characters of "t": and atoll stops at the comma after the number. The stamp
    // comes from the same clock in the same process, so the two times can be subtracted.
    const Clock::time_point sent(Clock::duration(std::atoll(text.c_str() + at + 4)));
    if (sent >= run->sendFrom) {
      tally->milliseconds.push_back(std::chrono::duration<double, std::milli>(now - sent).count());
    }
  }
}

// The host drops what the server tells it (seats joining) and sends once a second.
asio::awaitable<void> HostReader(std::shared_ptr<Socket> ws) {
  // Reading has to go on even though nothing is kept: unread messages would fill the socket's
  // buffers, and Beast answers pings and close frames only during a read.
  beast::flat_buffer buffer;
  for (;;) {
    error_code error;
    buffer.clear();
    co_await ws->async_read(buffer, Awaitable(error));
    if (error) break;
  }
}

// Room r first sends r/rooms of a second after sendFrom: with 2,000 rooms, room 500 starts at 250
// ms. That offset is below one second, so 20 seconds of sending give each host 20 sends unless a
// write fails.
asio::awaitable<void> HostSender(std::shared_ptr<Socket> ws, int room, int rooms, Run* run,
                                 Tally* tally) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  // The hosts' sends are spread evenly over each second.
  auto next = run->sendFrom + std::chrono::microseconds(1'000'000LL * room / rooms);
  const std::string pad(200, 'p');
  while (next < run->sendUntil) {
    timer.expires_at(next);
    error_code error;
    co_await timer.async_wait(Awaitable(error));
    // The stamp is read just before the write, not taken from the schedule, so a timer that fires
    // late does not lengthen the measured time.
    const std::string text = R"({"type":"send","to":"all","data":{"t":)" +
                             std::to_string(Clock::now().time_since_epoch().count()) +
                             R"(,"pad":")" + pad + "\"}}";
    co_await ws->async_write(asio::buffer(text), Awaitable(error));
    // A failed write ends this host's sending. It counts as one error, and the sends it would
    // still have made are not in the sent count.
    if (error) {
      ++tally->errors;
      co_return;
    }
    ++tally->sent;
    // Counts on from the planned time, not from now, so small delays do not add up over the run.
    next += std::chrono::seconds(1);
  }
}

struct Hosts {
  std::vector<std::pair<int, std::shared_ptr<Socket>>> sockets;  // room number, host
  std::vector<std::shared_ptr<Socket>> seats;
};

// Makes its share of the rooms one after another, so at most one room per load thread is being set
// up at a time. Failures are counted and passed over.
asio::awaitable<void> MakeRooms(std::vector<int> rooms, Run* run, Tally* tally, Hosts* made,
                                std::atomic<int>* loopsDone) {
  auto executor = co_await asio::this_coro::executor;
  for (int room : rooms) {
    // The issuer, host and seats use consecutive source numbers. Room 1 has its issuer on 8, its
    // host on 9 and its seats on 10 to 16, which are the addresses ending in 9, 10, 11 to 16 and
    // then 1.
    int source = room * (kSeatsPerRoom + 1);
    // Used only to create the room. It closes at the end of this pass and is not counted among the
    // connections.
    Socket issuer(executor);
    nlohmann::json created;
    if (co_await Open(issuer, run->port, source, "/room")) {
      created = co_await Exchange(issuer, {{"v", 1}, {"type", "create"}});
    }
    if (!created.is_object() || !created.contains("code")) {
      ++tally->errors;
      continue;
    }
    const std::string code = created["code"];
    const std::string target = "/room?code=" + code;
    auto host = std::make_shared<Socket>(executor);
    nlohmann::json hosted;
    if (co_await Open(*host, run->port, ++source, target)) {
      hosted = co_await Exchange(*host,
                                 {{"v", 1}, {"type", "host"}, {"hostToken", created["hostToken"]}});
    }
    if (!hosted.is_object() || hosted.value("type", "") != "hosted") {
      ++tally->errors;
      continue;
    }
    ++tally->connections;
    int seated = 0;
    for (int i = 0; i < kSeatsPerRoom; ++i) {
      auto seat = std::make_shared<Socket>(executor);
      nlohmann::json joined;
      if (co_await Open(*seat, run->port, ++source, target)) {
        joined = co_await Exchange(*seat, {{"v", 1}, {"type", "join"}});
      }
      if (!joined.is_object() || joined.value("type", "") != "joined") {
        // The room goes on with the seats it got. With five of seven it adds six connections and
        // no room, yet its host still sends.
        ++tally->errors;
        continue;
      }
      ++seated;
      ++tally->connections;
      made->seats.push_back(seat);
      // Started only now because a stream allows one read at a time, and Exchange has just
      // finished its own.
      asio::co_spawn(executor, Seat(seat, run, tally), asio::detached);
    }
    if (seated == kSeatsPerRoom) ++tally->rooms;
    asio::co_spawn(executor, HostReader(host), asio::detached);
    made->sockets.emplace_back(room, host);
  }
  // Reached when rooms have failed too, since the benchmark thread waits for this count and not
  // for a number of rooms. From here on the lists in made no longer change.
  ++*loopsDone;
}

void BM_RoomFanOut(benchmark::State& state) {
  RaiseDescriptorLimit();
  RoomServer server;
  if (server.port <= 0) {
    state.SkipWithError("the server did not start");
    return;
  }
  const int rooms = EnvNumber("HUSHGROVE_BENCH_ROOMS", 2000);
  const int seconds = EnvNumber("HUSHGROVE_BENCH_SECONDS", 20);
  const int loadThreads = std::max(1, EnvNumber("HUSHGROVE_BENCH_LOAD_THREADS", 4));
  // 2,000 rooms need 16,000 lasting sockets, and 100 more are kept for issuers, event loops and
  // open files: 16,100.
  if (DescriptorLimit() < rooms * (kSeatsPerRoom + 1) + 100) {
    state.SkipWithError("the descriptor limit is too low for the connections");
    return;
  }
  for (auto _ : state) {
    Run run;
    run.port = server.port;
    const auto count = static_cast<size_t>(loadThreads);
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<Tally> tallies(count);
    std::vector<Hosts> made(count);
    std::vector<std::vector<int>> shares(count);
    // Deals the rooms out in turn: with four threads, room 5 goes to the second.
    for (int room = 0; room < rooms; ++room)
      shares[static_cast<size_t>(room) % count].push_back(room);
    std::atomic<int> loopsDone = 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < count; ++i) {
      // Each loop is run by a single thread and has its own Tally and Hosts, so its coroutines
      // share them without locks.
      loops.push_back(std::make_unique<asio::io_context>(1));
      asio::co_spawn(*loops[i], MakeRooms(shares[i], &run, &tallies[i], &made[i], &loopsDone),
                     asio::detached);
    }
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
    // Keeps run() from returning when a loop has nothing left to do, for instance after all its
    // rooms failed. The senders are posted later and need it still running.
    for (auto& loop : loops) busy.push_back(asio::make_work_guard(*loop));
    const auto setupStart = Clock::now();
    for (auto& loop : loops) threads.emplace_back([loop = loop.get()] { loop->run(); });
    while (loopsDone < loadThreads) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double setupSeconds = std::chrono::duration<double>(Clock::now() - setupStart).count();

    // Every host sends once a second, the hosts spread evenly over the second.
    run.sendFrom = Clock::now() + std::chrono::seconds(1);
    run.sendUntil = run.sendFrom + std::chrono::seconds(seconds);
    for (size_t i = 0; i < count; ++i) {
      // The post hands the work to the loop's own thread, which is also the one using these
      // sockets. The index is captured by value because the for loop moves on before the handler
      // runs.
      asio::post(*loops[i], [&, i] {
        for (auto& [room, host] : made[i].sockets) {
          asio::co_spawn(*loops[i], HostSender(host, room, rooms, &run, &tallies[i]),
                         asio::detached);
        }
      });
    }
    std::this_thread::sleep_until(run.sendUntil);
    // Read while the connections are still open.
    const double connectedRss = server.StatusMiB("VmRSS:");
    // Deliveries still on their way get two more seconds.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The readers would wait for messages without end, so the loops are stopped rather than left
    // to finish. Only after the joins may this thread read the tallies.
    for (auto& loop : loops) loop->stop();
    for (std::thread& thread : threads) thread.join();
    const double peakRss = server.StatusMiB("VmHWM:");

    Tally all;
    for (const Tally& tally : tallies) {
      all.milliseconds.insert(all.milliseconds.end(), tally.milliseconds.begin(),
                              tally.milliseconds.end());
      all.errors += tally.errors;
      all.connections += tally.connections;
      all.rooms += tally.rooms;
      all.sent += tally.sent;
    }
    std::sort(all.milliseconds.begin(), all.milliseconds.end());
    const auto at = [&](double share) {
      // With 280,000 sorted deliveries, at(0.99) reads index 277,200. The min keeps a share of 1
      // inside the list, and an empty list gives 0.
      if (all.milliseconds.empty()) return 0.0;
      return all.milliseconds[std::min(
          all.milliseconds.size() - 1,
          static_cast<size_t>(share * static_cast<double>(all.milliseconds.size())))];
    };
    state.counters["rooms"] = static_cast<double>(all.rooms);
    state.counters["connections"] = static_cast<double>(all.connections);
    state.counters["setup_s"] = setupSeconds;
    state.counters["sent"] = static_cast<double>(all.sent);
    state.counters["delivered"] = static_cast<double>(all.milliseconds.size());
    // Expects seven deliveries per send: 40,000 sends should give 280,000. Seats that never joined
    // count as missing too.
    state.counters["missing"] = static_cast<double>(all.sent * kSeatsPerRoom) -
                                static_cast<double>(all.milliseconds.size());
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = all.milliseconds.empty() ? 0 : all.milliseconds.back();
    state.counters["errors"] = static_cast<double>(all.errors);
    state.counters["rss_connected_MiB"] = connectedRss;
    state.counters["peak_rss_MiB"] = peakRss;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());

    // Work guards and sockets refer to their io_context, so they are released before the loops.
    // Clearing the loops then destroys the suspended coroutines, which hold the last references to
    // the sockets.
    busy.clear();
    for (Hosts& hosts : made) {
      hosts.sockets.clear();
      hosts.seats.clear();
    }
    loops.clear();
  }
}
// One iteration is a whole run with setup, sending and waiting, so it is not repeated. Real time
// is used because this thread mostly sleeps while others work.
BENCHMARK(BM_RoomFanOut)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
