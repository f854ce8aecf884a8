// hushgrove-server's HTTP side: one origin that serves the web app's files, the community
// word-list service (/bridge.php), the content-pack service (/api/asset-bundles/...), the
// app's runtime config (/deployment.json), the operator's endpoints (/healthz, /readyz,
// /metrics) and the table rooms' WebSocket relay (/room). Tests and benchmarks run it
// in-process on 127.0.0.1 with port 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AccessLog.h"
#include "CatalogueRefresher.h"
#include "FileCache.h"
#include "HttpServer.h"
#include "ListStore.h"
#include "LiveConfig.h"
#include "Metrics.h"
#include "PackService.h"
#include "RoomLimits.h"
#include "ServerConfig.h"
#include "StaticSite.h"
#include "WordListService.h"

namespace hg::server {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8080;       // 0 picks a free port
  std::string webRoot;   // empty: no app files, only the services
  std::string packsDir;  // empty: every pack request is 404
  int threads = 0;       // server threads; 0: one per core
  HttpLimits limits;
  // Besides loopback, the clients that may read /readyz and /metrics: addresses or
  // ADDRESS/PREFIX networks.
  std::vector<std::string> operatorAllow;
  std::string accessLog;  // a file, "-" for stdout, empty for none
  RoomLimits rooms;
  std::string roomKey;  // signs room hosts' tokens; empty: a random key for this process
};

// True when `client` is a loopback address or matches one of `allowed` (ADDRESS or
// ADDRESS/PREFIX).
bool OperatorAllowed(const std::string& client, const std::vector<std::string>& allowed);

class RoomService;

class HushgroveServer {
 public:
  // The server answers from `store`, which must outlive it.
  HushgroveServer(const ServerSettings& settings, const ServerConfig& config, ListStore* store);
  ~HushgroveServer();
  HushgroveServer(const HushgroveServer&) = delete;
  HushgroveServer& operator=(const HushgroveServer&) = delete;

  // Binds and starts answering on threads of its own; false when the address cannot be bound.
  bool Start(std::string* error);
  // Stops answering and joins the threads; also done by the destructor.
  void Stop();

  int Port() const { return http_.Port(); }
  int Threads() const { return http_.Threads(); }
  // Puts a reloaded config in force: requests from now on are checked against it and the app is
  // given its values; a request being answered finishes with the old ones.
  void ReplaceConfig(const ServerConfig& config) { config_.Replace(config); }

 private:
  ServerSettings settings_;
  LiveConfig config_;
  ListStore* store_;
  FileCache files_;
  WordListService wordLists_;
  PackService packs_;
  StaticSite site_;
  Metrics metrics_;
  AccessLog accessLog_;
  CatalogueRefresher refresher_;
  // Before the HTTP server: its connections use the rooms until they end.
  std::unique_ptr<RoomService> rooms_;
  HttpServer http_;

  void Route(const HttpRequest& request, HttpReply& reply);
  void Replied(const HttpRequest& request, const HttpReply& reply, uint64_t bytes,
               std::chrono::steady_clock::duration took);
  void Operator(const HttpRequest& request, HttpReply& reply);
  bool StoreReady() const;
};

}  // namespace hg::server
