// The community catalogue of 10,000 lists over loopback: replies per second and reply times
// (median, 99th percentile) from one keep-alive client against a server with one request
// thread, plain and gzip; and the cost of the first reply after the lists changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "HushgroveServer.h"
#include "ListStore.h"
#include "generated_lists.h"
#include "server_client.h"

using namespace hg::server;

namespace {

constexpr const char* kSearch = "/bridge.php?spw=Rk2TvQ8w&rm=search";
constexpr int kLists = 10000;

using hg::bench::GeneratedList;

// One server for the whole run: building 10,000 lists takes longer than a measurement.
struct CatalogueServer {
  CatalogueServer() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hushgrove-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    std::string error;
    store = ListStore::Open((dir / "bench.sqlite3").string(), "", &error);
    if (!store) return;
    std::vector<CommunityList> lists;
    for (int i = 0; i < kLists; ++i) lists.push_back(GeneratedList(i));
    if (!store->AddLists(&lists, &error)) return;
    ServerSettings settings;
    settings.port = 0;
    settings.threads = 1;
    ServerConfig config;
    config.accessCode = "Rk2TvQ8w";
    config.gameId = "hushgrove";
    config.publicApiKey = "hg-public-3f9a1c";
    server = std::make_unique<HushgroveServer>(settings, config, store.get());
    if (!server->Start(&error)) server.reset();
  }
  ~CatalogueServer() {
    server.reset();
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
  std::unique_ptr<ListStore> store;
  std::unique_ptr<HushgroveServer> server;
};

CatalogueServer& Server() {
  static CatalogueServer server;
  return server;
}

void ReportTimes(benchmark::State& state, std::vector<double>* milliseconds, size_t bytes) {
  if (milliseconds->empty()) return;
  std::sort(milliseconds->begin(), milliseconds->end());
  const auto at = [&](double share) {
    return (*milliseconds)[std::min(
        milliseconds->size() - 1,
        static_cast<size_t>(share * static_cast<double>(milliseconds->size())))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["replies_per_s"] =
      benchmark::Counter(static_cast<double>(milliseconds->size()), benchmark::Counter::kIsRate);
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

// Arg 0: plain JSON; arg 1: the client accepts gzip (what a browser does).
void BM_CatalogueReplies(benchmark::State& state) {
  CatalogueServer& fixture = Server();
  if (!fixture.server) {
    state.SkipWithError("the server did not start");
    return;
  }
  hg::bench::KeepAliveClient client(fixture.server->Port());
  std::vector<std::pair<std::string, std::string>> headers;
  if (state.range(0) == 1) headers.emplace_back("Accept-Encoding", "gzip, deflate, br");
  std::vector<double> milliseconds;
  size_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = client.Get(kSearch, headers, &bytes);
    const auto end = std::chrono::steady_clock::now();
    if (status != 200) {
      state.SkipWithError("catalogue request failed");
      break;
    }
    milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  ReportTimes(state, &milliseconds, bytes);
}
BENCHMARK(BM_CatalogueReplies)->Arg(0)->Arg(1)->UseRealTime()->MinTime(2.0);

// Each reply follows a change to the lists, so the catalogue is rebuilt (query, serialize,
// digest, gzip) before it is sent.
void BM_CatalogueAfterChange(benchmark::State& state) {
  CatalogueServer& fixture = Server();
  if (!fixture.server) {
    state.SkipWithError("the server did not start");
    return;
  }
  hg::bench::KeepAliveClient client(fixture.server->Port());
  std::vector<double> milliseconds;
  size_t bytes = 0;
  int added = kLists;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CommunityList> lists = {GeneratedList(added++)};
    std::string error;
    fixture.store->AddLists(&lists, &error);
    bool removed = false;
    fixture.store->RemoveList(lists[0].id, &removed, &error);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int status = client.Get(kSearch, {}, &bytes);
    const auto end = std::chrono::steady_clock::now();
    if (status != 200) {
      state.SkipWithError("catalogue request failed");
      break;
    }
    milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  ReportTimes(state, &milliseconds, bytes);
}
BENCHMARK(BM_CatalogueAfterChange)->UseRealTime()->MinTime(2.0);

}  // namespace
