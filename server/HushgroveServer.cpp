// Routes and life cycle of the HTTP server.
#include "HushgroveServer.h"

#include "RoomService.h"

namespace hg::server {

namespace {

constexpr std::string_view kPackPrefix = "/api/asset-bundles/";

}  // namespace

HushgroveServer::HushgroveServer(const ServerSettings& settings, const ServerConfig& config,
                                 ListStore* store)
    : settings_(settings),
      config_(config),
      wordLists_(store, &config_),
      packs_(settings.packsDir, &config_, &files_),
      site_(settings.webRoot, &files_),
      rooms_(std::make_unique<RoomService>(settings.rooms, settings.roomKey)),
      http_(settings.limits,
            [this](const HttpRequest& request, HttpReply& reply) { Route(request, reply); }) {
  http_.SetUpgrade("/room", rooms_.get());
}

HushgroveServer::~HushgroveServer() {
  Stop();
}

void HushgroveServer::Route(const HttpRequest& request, HttpReply& reply) {
  // Every endpoint only reads.
  if (request.method != "GET" && request.method != "HEAD") {
    reply.status = 405;
    reply.SetHeader("Allow", "GET, HEAD");
    return;
  }
  const std::string_view path = request.path;
  if (path == "/bridge.php") {
    wordLists_.Handle(request, reply);
  } else if (path == "/deployment.json") {
    // The app asks on every start (its service worker keeps the last answer for offline play):
    // revalidated each time, so a rotated access code reaches it on its next start.
    SendCached(request, reply, config_.Current()->appConfig, "no-cache");
  } else if (path.substr(0, kPackPrefix.size()) == kPackPrefix) {
    packs_.Handle(request, reply, path.substr(kPackPrefix.size()));
  } else if (!settings_.webRoot.empty()) {
    site_.Handle(request, reply);
  } else {
    reply.status = 404;
  }
}

bool HushgroveServer::Start(std::string* error) {
  rooms_->Start();
  return http_.Start(settings_.host, settings_.port, settings_.threads, error);
}

void HushgroveServer::Stop() {
  // The sweeper writes to connections: it stops while their threads still run.
  rooms_->Stop();
  http_.Stop();
}

}  // namespace hg::server
