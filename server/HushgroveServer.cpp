// Routes and life cycle of the HTTP server.
#include "HushgroveServer.h"

#include <chrono>

namespace hg::server {

namespace {

constexpr std::string_view kPackPrefix = "/api/asset-bundles/";

// A phone fetching the app's files reuses its connection for many of them. An idle connection
// is closed after a short while: stopping the server waits for idle connections to close.
constexpr size_t kKeepAliveRequests = 1000;
constexpr time_t kKeepAliveSeconds = 2;

}  // namespace

HushgroveServer::HushgroveServer(const ServerSettings& settings, const ServerConfig& config,
                                 ListStore* store)
    : settings_(settings),
      wordLists_(store, config.accessCode),
      packs_(settings.packsDir, config.gameId, config.publicApiKey, &files_),
      site_(settings.webRoot, &files_) {
  if (settings_.threads > 0) {
    const size_t threads = static_cast<size_t>(settings_.threads);
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  }
  http_.set_keep_alive_max_count(kKeepAliveRequests);
  http_.set_keep_alive_timeout(kKeepAliveSeconds);
  // Headers and body go out in separate writes; without this a reply that fits in a few
  // packets waits for the client's delayed ACK (some 40 ms) before its last packet leaves.
  http_.set_tcp_nodelay(true);
  http_.Get("/bridge.php", [this](const httplib::Request& request, httplib::Response& response) {
    wordLists_.Handle(request, response);
  });
  http_.Get(std::string(kPackPrefix) + ".*", [this](const httplib::Request& request,
                                                    httplib::Response& response) {
    packs_.Handle(request, response, std::string_view(request.path).substr(kPackPrefix.size()));
  });
  if (!settings_.webRoot.empty()) {
    http_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      site_.Handle(request, response);
    });
  }
}

HushgroveServer::~HushgroveServer() {
  Stop();
}

bool HushgroveServer::Start(std::string* error) {
  if (settings_.port == 0) {
    port_ = http_.bind_to_any_port(settings_.host);
  } else {
    port_ = http_.bind_to_port(settings_.host, settings_.port) ? settings_.port : -1;
  }
  if (port_ <= 0) {
    *error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
    port_ = 0;
    return false;
  }
  // The socket listens from here on: connections made before the thread runs wait in the
  // backlog, so callers may connect as soon as Start returns.
  listening_ = true;
  thread_ = std::thread([this] {
    http_.listen_after_bind();
    listening_ = false;
  });
  return true;
}

void HushgroveServer::Stop() {
  if (!thread_.joinable()) return;
  // stop() only reaches a server whose accept loop has begun; a Stop right after Start waits
  // for that, or for the loop to have ended on its own.
  while (listening_ && !http_.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_.stop();
  thread_.join();
}

}  // namespace hg::server
