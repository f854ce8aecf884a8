// The counters behind GET /metrics, kept with atomics so that counting a reply takes no lock, and
// their rendering in the Prometheus text exposition format (version 0.0.4).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace hg::server {

// What the metrics show besides the request counters, gathered when they are asked for.
struct MetricsSnapshot {
  int64_t openConnections = 0;
  std::map<std::string, int64_t> refusals;
  int64_t storeErrors = 0;
  int64_t keptSnapshots = 0;
  bool storeReady = false;
  double catalogueAgeSeconds = -1;  // -1: no catalogue yet
  int64_t catalogueLists = 0;
  int64_t catalogueBytes = 0;
  std::string storeKind;
  // The table rooms.
  int64_t rooms = 0;
  int64_t roomConnections = 0;
  int64_t roomMessages = 0;
  int64_t roomDeliveries = 0;
};

class Metrics {
 public:
  // The endpoints counted apart; any other name counts as "other".
  static constexpr std::array<std::string_view, 11> kEndpoints = {
      "static",  "packs",  "bridge",  "bridge_meta", "bridge_search", "bridge_display",
      "healthz", "readyz", "metrics", "room",        "other"};

  void CountReply(std::string_view endpoint, int status, std::chrono::nanoseconds took);
  std::string Render(const MetricsSnapshot& snapshot) const;

 private:
  static constexpr int kStatuses = 600;
  // Upper bounds in seconds; the last bucket is +Inf.
  static constexpr std::array<double, 14> kBuckets = {
      0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

  std::array<std::array<std::atomic<uint64_t>, kStatuses>, kEndpoints.size()> requests_{};
  std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets_{};
  std::atomic<uint64_t> replyNanos_{0};
  std::atomic<uint64_t> replies_{0};
};

}  // namespace hg::server
