// A thread that keeps a store's catalogue snapshot current: every poll interval it asks the store
// for changes (another instance's, or the "lists" command's) and rebuilds the snapshot when there
// are any. Requests never wait for it; a failure is counted and logged by the store and the last
// snapshot stays.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ListStore.h"

namespace hg::server {

class CatalogueRefresher {
 public:
  explicit CatalogueRefresher(ListStore* store) : store_(store) {}
  ~CatalogueRefresher() { Stop(); }
  CatalogueRefresher(const CatalogueRefresher&) = delete;
  CatalogueRefresher& operator=(const CatalogueRefresher&) = delete;

  void Start();
  void Stop();

 private:
  void Run();

  ListStore* const store_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hg::server
