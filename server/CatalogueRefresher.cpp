// The refresher's loop.
#include "CatalogueRefresher.h"

namespace hg::server {

// Runs a store's refresh on a background thread, once at the start and then after each poll
// interval, until Stop. Both Start and Stop test joinable, so a repeated call does nothing.
void CatalogueRefresher::Start() {
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void CatalogueRefresher::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CatalogueRefresher::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Unlocked during the refresh, so Stop can set the flag meanwhile; the wait's predicate then
    // ends the wait at once.
    lock.unlock();
    std::string error;
    if (!store_->Refresh(&error)) {
      store_->ReportError("refresh",
                          store_->Snapshot()
                              ? "cannot refresh the lists, serving the last ones: " + error
                              : "cannot read the lists: " + error);
    }
    lock.lock();
    wake_.wait_for(lock, store_->PollInterval(), [this] { return stopping_; });
  }
}

}  // namespace hg::server
