// Counting and the text exposition format.
#include "Metrics.h"

#include <cstdio>

namespace hg::server {

namespace {

// Label values in quotes: backslash, quote and line end are escaped.
std::string Label(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c == '\n' ? 'n' : c);
  }
  return out;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void Family(std::string* out, const char* name, const char* type, const char* help) {
  *out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

void Metrics::CountReply(std::string_view endpoint, int status, std::chrono::nanoseconds took) {
  size_t index = kEndpoints.size() - 1;
  for (size_t i = 0; i < kEndpoints.size(); ++i) {
    if (kEndpoints[i] == endpoint) index = i;
  }
  if (status >= 0 && status < kStatuses) {
    requests_[index][static_cast<size_t>(status)].fetch_add(1, std::memory_order_relaxed);
  }
  const double seconds = std::chrono::duration<double>(took).count();
  size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  buckets_[bucket].fetch_add(1, std::memory_order_relaxed);
  replyNanos_.fetch_add(static_cast<uint64_t>(took.count()), std::memory_order_relaxed);
  replies_.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Render(const MetricsSnapshot& snapshot) const {
  std::string out;
  Family(&out, "hushgrove_build_info", "gauge", "The server's version.");
  out += "hushgrove_build_info{version=\"" + Label(HUSHGROVE_VERSION) + "\",store=\"" +
         Label(snapshot.storeKind) + "\"} 1\n";

  Family(&out, "hushgrove_requests_total", "counter", "Replies sent, by endpoint and status.");
  for (size_t e = 0; e < kEndpoints.size(); ++e) {
    for (int status = 0; status < kStatuses; ++status) {
      const uint64_t count = requests_[e][static_cast<size_t>(status)].load();
      if (count == 0) continue;
      out += "hushgrove_requests_total{endpoint=\"" + std::string(kEndpoints[e]) + "\",status=\"" +
             std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    }
  }

  Family(&out, "hushgrove_reply_seconds", "histogram",
         "Time from a request's header to the end of its reply.");
  uint64_t cumulative = 0;
  for (size_t b = 0; b < kBuckets.size(); ++b) {
    cumulative += buckets_[b].load();
    out += "hushgrove_reply_seconds_bucket{le=\"" + Number(kBuckets[b]) + "\"} " +
           std::to_string(cumulative) + "\n";
  }
  cumulative += buckets_[kBuckets.size()].load();
  out += "hushgrove_reply_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
  out +=
      "hushgrove_reply_seconds_sum " + Number(static_cast<double>(replyNanos_.load()) / 1e9) + "\n";
  out += "hushgrove_reply_seconds_count " + std::to_string(replies_.load()) + "\n";

  Family(&out, "hushgrove_open_connections", "gauge", "Connections open now.");
  out += "hushgrove_open_connections " + std::to_string(snapshot.openConnections) + "\n";

  Family(&out, "hushgrove_refusals_total", "counter",
         "Requests and connections refused or closed, by reason.");
  for (const auto& [reason, count] : snapshot.refusals) {
    out += "hushgrove_refusals_total{reason=\"" + Label(reason) + "\"} " + std::to_string(count) +
           "\n";
  }

  Family(&out, "hushgrove_store_errors_total", "counter", "Failed calls to the list store.");
  out += "hushgrove_store_errors_total " + std::to_string(snapshot.storeErrors) + "\n";
  Family(&out, "hushgrove_store_stale_refreshes_total", "counter",
         "Catalogue refreshes that failed while the last good catalogue was served.");
  out += "hushgrove_store_stale_refreshes_total " + std::to_string(snapshot.keptSnapshots) + "\n";
  Family(&out, "hushgrove_store_ready", "gauge", "1 when the store answered in the last 5 s.");
  out += std::string("hushgrove_store_ready ") + (snapshot.storeReady ? "1" : "0") + "\n";

  Family(&out, "hushgrove_catalogue_age_seconds", "gauge",
         "Time since the served catalogue was read from the store (-1: none yet).");
  out += "hushgrove_catalogue_age_seconds " + Number(snapshot.catalogueAgeSeconds) + "\n";
  Family(&out, "hushgrove_catalogue_lists", "gauge", "Lists in the served catalogue.");
  out += "hushgrove_catalogue_lists " + std::to_string(snapshot.catalogueLists) + "\n";
  Family(&out, "hushgrove_catalogue_bytes", "gauge", "Size of the served catalogue reply.");
  out += "hushgrove_catalogue_bytes " + std::to_string(snapshot.catalogueBytes) + "\n";

  Family(&out, "hushgrove_rooms", "gauge", "Table rooms open now.");
  out += "hushgrove_rooms " + std::to_string(snapshot.rooms) + "\n";
  Family(&out, "hushgrove_room_connections", "gauge", "Table-room WebSockets open now.");
  out += "hushgrove_room_connections " + std::to_string(snapshot.roomConnections) + "\n";
  Family(&out, "hushgrove_room_messages_total", "counter",
         "Messages relayed from a room's host or seats.");
  out += "hushgrove_room_messages_total " + std::to_string(snapshot.roomMessages) + "\n";
  Family(&out, "hushgrove_room_deliveries_total", "counter",
         "Relayed messages queued for a recipient (one per seat reached).");
  out += "hushgrove_room_deliveries_total " + std::to_string(snapshot.roomDeliveries) + "\n";
  return out;
}

}  // namespace hg::server
