// hushgrove-server's HTTP side: one origin that serves the web app's files, the community
// word-list service (/bridge.php) and the content-pack service (/api/asset-bundles/...).
// Tests and benchmarks run it in-process on 127.0.0.1 with port 0.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "FileCache.h"
#include "ListStore.h"
#include "PackService.h"
#include "ServerConfig.h"
#include "StaticSite.h"
#include "WordListService.h"

namespace hg::server {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8080;       // 0 picks a free port
  std::string webRoot;   // empty: no app files, only the services
  std::string packsDir;  // empty: every pack request is 404
  int threads = 0;       // request threads; 0 keeps the HTTP library's default
};

class HushgroveServer {
 public:
  // The server answers from `store`, which must outlive it.
  HushgroveServer(const ServerSettings& settings, const ServerConfig& config, ListStore* store);
  ~HushgroveServer();
  HushgroveServer(const HushgroveServer&) = delete;
  HushgroveServer& operator=(const HushgroveServer&) = delete;

  // Binds and starts answering on a thread of its own; false when the address cannot be bound.
  bool Start(std::string* error);
  // Stops answering and joins the thread; also done by the destructor.
  void Stop();

  int Port() const { return port_; }

 private:
  ServerSettings settings_;
  FileCache files_;
  WordListService wordLists_;
  PackService packs_;
  StaticSite site_;
  httplib::Server http_;
  std::thread thread_;
  std::atomic<bool> listening_ = false;
  int port_ = 0;
};

}  // namespace hg::server
