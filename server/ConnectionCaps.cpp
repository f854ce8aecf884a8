// The two connection caps under one lock.
#include "ConnectionCaps.h"

namespace hg::server {

// Admits or refuses connections by counting them in total and per address under one mutex, so
// check and count are one step; every successful open needs one Close with the same address.
bool ConnectionCaps::TryOpen(const std::string& address, const char** reason) {
  std::lock_guard lock(mutex_);
  if (total_ > 0 && open_ >= total_) {
    *reason = "open connections at the cap";
    return false;
  }
  int& fromAddress = byAddress_[address];
  if (perAddress_ > 0 && fromAddress >= perAddress_) {
    if (fromAddress == 0) byAddress_.erase(address);
    *reason = "connections from one address at the cap";
    return false;
  }
  ++fromAddress;
  ++open_;
  return true;
}

void ConnectionCaps::Close(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  auto found = byAddress_.find(address);
  // Dropping an entry at zero keeps the map from growing with every address ever seen.
  if (found != byAddress_.end() && --found->second <= 0) byAddress_.erase(found);
}

}  // namespace hg::server
