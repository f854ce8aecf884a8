// Routes, operator endpoints and life cycle of the HTTP server.
#include "HushgroveServer.h"

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <boost/asio/ip/address.hpp>
#include <charconv>

#include "RoomService.h"

namespace hg::server {

namespace {

constexpr std::string_view kPackPrefix = "/api/asset-bundles/";
constexpr std::string_view kJoinPrefix = "/join/";

// The room code of a join link (/join/CODE, an optional trailing slash), upper case; empty when
// the rest of the path is not a code, so nothing but a code reaches the redirect's address.
std::string JoinLinkCode(std::string_view rest) {
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
  std::string code;
  for (char c : rest) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kAlphabet.find(c) == std::string_view::npos) return "";
    code += c;
  }
  return code.size() == 6 ? code : "";
}
// The store counts as ready while it answered within this time.
constexpr std::chrono::seconds kReadyWindow{5};

bool InNetwork(const boost::asio::ip::address& client, const std::string& rule) {
  const size_t slash = rule.find('/');
  boost::system::error_code error;
  boost::asio::ip::address network = boost::asio::ip::make_address(rule.substr(0, slash), error);
  if (error) return false;
  boost::asio::ip::address address = client;
  // An IPv4 client on an IPv6 socket is written ::ffff:a.b.c.d.
  if (address.is_v6() && address.to_v6().is_v4_mapped() && network.is_v4()) {
    address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
  }
  if (address.is_v4() != network.is_v4()) return false;
  int prefix = address.is_v4() ? 32 : 128;
  if (slash != std::string::npos) {
    const std::string bits = rule.substr(slash + 1);
    const auto [end, failure] = std::from_chars(bits.data(), bits.data() + bits.size(), prefix);
    if (failure != std::errc() || end != bits.data() + bits.size() || prefix < 0 ||
        prefix > (address.is_v4() ? 32 : 128)) {
      return false;
    }
  }
  const auto compare = [prefix](const auto& a, const auto& b) {
    for (int bit = 0; bit < prefix; ++bit) {
      const int mask = 0x80 >> (bit % 8);
      if ((a[static_cast<size_t>(bit / 8)] & mask) != (b[static_cast<size_t>(bit / 8)] & mask)) {
        return false;
      }
    }
    return true;
  };
  return address.is_v4() ? compare(address.to_v4().to_bytes(), network.to_v4().to_bytes())
                         : compare(address.to_v6().to_bytes(), network.to_v6().to_bytes());
}

}  // namespace

bool OperatorAllowed(const std::string& client, const std::vector<std::string>& allowed) {
  boost::system::error_code error;
  const boost::asio::ip::address address = boost::asio::ip::make_address(client, error);
  if (error) return false;
  if (address.is_loopback() || InNetwork(address, "127.0.0.0/8")) return true;
  for (const std::string& rule : allowed) {
    if (InNetwork(address, rule)) return true;
  }
  return false;
}

HushgroveServer::HushgroveServer(const ServerSettings& settings, const ServerConfig& config,
                                 ListStore* store)
    : settings_(settings),
      config_(config),
      store_(store),
      wordLists_(store, &config_),
      packs_(settings.packsDir, &config_, &files_),
      site_(settings.webRoot, &files_),
      refresher_(store),
      rooms_(std::make_unique<RoomService>(settings.rooms, settings.roomKey)),
      http_(
          settings.limits,
          [this](const HttpRequest& request, HttpReply& reply) { Route(request, reply); },
          [this](const HttpRequest& request, const HttpReply& reply, uint64_t bytes,
                 std::chrono::steady_clock::duration took) {
            Replied(request, reply, bytes, took);
          }) {
  http_.SetUpgrade("/room", rooms_.get());
}

HushgroveServer::~HushgroveServer() {
  Stop();
}

bool HushgroveServer::StoreReady() const {
  return std::chrono::steady_clock::now() - store_->LastAnswer() < kReadyWindow;
}

void HushgroveServer::Operator(const HttpRequest& request, HttpReply& reply) {
  reply.SetHeader("Cache-Control", "no-store");
  // A request a proxy forwarded is the operator's only when the proxy is trusted and names an
  // allowed client: otherwise any client behind a proxy on this host would look local.
  if (request.clientUnknown || !OperatorAllowed(request.client, settings_.operatorAllow)) {
    reply.status = 404;
    return;
  }
  if (request.path == "/readyz") {
    const bool ready = StoreReady();
    reply.status = ready ? 200 : 503;
    if (!ready) reply.SetHeader("Retry-After", "1");
    reply.SetText(ready ? "ready\n" : "the list store has not answered in the last 5 s\n",
                  "text/plain; charset=utf-8");
    return;
  }
  const HttpStats http = http_.Stats();
  MetricsSnapshot snapshot;
  snapshot.openConnections = http.openConnections;
  snapshot.refusals = http.refusals;
  snapshot.storeErrors = store_->Errors();
  snapshot.keptSnapshots = store_->KeptSnapshots();
  snapshot.storeReady = StoreReady();
  snapshot.storeKind = store_->Kind();
  RoomStats rooms = rooms_->Stats();
  snapshot.rooms = rooms.rooms;
  snapshot.roomConnections = rooms.connections;
  snapshot.roomMessages = rooms.messages;
  snapshot.roomDeliveries = rooms.deliveries;
  for (const auto& [reason, count] : rooms.refusals) snapshot.refusals[reason] += count;
  if (const SnapshotPtr catalogue = store_->Snapshot()) {
    snapshot.catalogueAgeSeconds =
        std::chrono::duration<double>(std::chrono::system_clock::now() - catalogue->builtAt)
            .count();
    snapshot.catalogueLists = static_cast<int64_t>(catalogue->lists);
    snapshot.catalogueBytes = static_cast<int64_t>(catalogue->catalogue->bytes.size());
  }
  reply.SetText(metrics_.Render(snapshot), "text/plain; version=0.0.4; charset=utf-8");
}

void HushgroveServer::Route(const HttpRequest& request, HttpReply& reply) {
  // Every endpoint only reads.
  if (request.method != "GET" && request.method != "HEAD") {
    reply.status = 405;
    reply.SetHeader("Allow", "GET, HEAD");
    return;
  }
  const std::string_view path = request.path;
  if (path == "/healthz") {
    // The process answers: nothing else is asked, so nothing can delay it.
    reply.endpoint = "healthz";
    reply.SetHeader("Cache-Control", "no-store");
    reply.SetText("ok\n", "text/plain; charset=utf-8");
  } else if (path == "/readyz" || path == "/metrics") {
    reply.endpoint = path == "/readyz" ? "readyz" : "metrics";
    Operator(request, reply);
  } else if (path == "/bridge.php") {
    reply.endpoint = "bridge";
    wordLists_.Handle(request, reply);
  } else if (path == "/deployment.json") {
    reply.endpoint = "config";
    // The app asks on every start (its service worker keeps the last answer for offline play):
    // revalidated each time, so a rotated access code reaches it on its next start.
    SendCached(request, reply, config_.Current()->appConfig, "no-cache");
  } else if (path.substr(0, kJoinPrefix.size()) == kJoinPrefix) {
    // A join link opens the app itself, which then joins the room (its files sit at the root).
    reply.endpoint = "join";
    const std::string code = JoinLinkCode(path.substr(kJoinPrefix.size()));
    if (code.empty()) {
      reply.status = 404;
    } else {
      reply.status = 302;
      reply.SetHeader("Location", "/?join=" + code);
      reply.SetHeader("Cache-Control", "no-store");
    }
  } else if (path.substr(0, kPackPrefix.size()) == kPackPrefix) {
    reply.endpoint = "packs";
    packs_.Handle(request, reply, path.substr(kPackPrefix.size()));
  } else if (!settings_.webRoot.empty()) {
    reply.endpoint = "static";
    site_.Handle(request, reply);
  } else {
    reply.status = 404;
  }
}

void HushgroveServer::Replied(const HttpRequest& request, const HttpReply& reply, uint64_t bytes,
                              std::chrono::steady_clock::duration took) {
  metrics_.CountReply(reply.endpoint, reply.status,
                      std::chrono::duration_cast<std::chrono::nanoseconds>(took));
  if (accessLog_.IsOpen()) {
    accessLog_.Write(request, reply.status, bytes,
                     std::chrono::duration<double, std::milli>(took).count());
  }
}

bool HushgroveServer::Start(std::string* error) {
  if (!settings_.accessLog.empty() && !accessLog_.IsOpen() &&
      !accessLog_.Open(settings_.accessLog, error)) {
    return false;
  }
  refresher_.Start();
  rooms_->Start();
  if (http_.Start(settings_.host, settings_.port, settings_.threads, error)) return true;
  rooms_->Stop();
  refresher_.Stop();
  return false;
}

void HushgroveServer::Stop() {
  // Rooms' phones are told to go elsewhere only once this instance takes no new connection,
  // so their reconnect reaches another instance.
  http_.StopAccepting();
  rooms_->GoAway(std::chrono::milliseconds(500));
  // The sweeper writes to connections: it stops while their threads still run.
  rooms_->Stop();
  http_.Stop();
  refresher_.Stop();
}

}  // namespace hg::server
