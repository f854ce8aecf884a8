// The two connection caps under one lock.
#include "ConnectionCaps.h"

namespace hg::server {

namespace {

// Counts open connections in total and per address under one mutex and refuses a new one once a
// positive cap is reached. Methods ending in Locked expect the caller to hold that mutex; the
// others take it themselves. Each successful open needs its counterpart: Close for TryOpen,
// CloseTotal and CloseAddress for the two halves counted separately.
constexpr const char* kTotalReason = "open connections at the cap";
constexpr const char* kAddressReason = "connections from one address at the cap";

}  // namespace

bool ConnectionCaps::TryOpenAddressLocked(const std::string& address, const char** reason) {
  int& fromAddress = byAddress_[address];
  if (perAddress_ > 0 && fromAddress >= perAddress_) {
    if (fromAddress == 0) byAddress_.erase(address);
    *reason = kAddressReason;
    return false;
  }
  ++fromAddress;
  return true;
}

void ConnectionCaps::CloseAddressLocked(const std::string& address) {
  auto found = byAddress_.find(address);
  // Erasing at zero keeps the map from growing with every address ever seen; an address without an
  // entry is ignored.
  if (found != byAddress_.end() && --found->second <= 0) byAddress_.erase(found);
}

bool ConnectionCaps::TryOpen(const std::string& address, const char** reason) {
  std::lock_guard lock(mutex_);
  if (total_ > 0 && open_ >= total_) {
    *reason = kTotalReason;
    return false;
  }
  // Checked before open_ is raised, so a refusal here leaves the total unchanged.
  if (!TryOpenAddressLocked(address, reason)) return false;
  ++open_;
  return true;
}

void ConnectionCaps::Close(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  CloseAddressLocked(address);
}

bool ConnectionCaps::TryOpenTotal(const char** reason) {
  std::lock_guard lock(mutex_);
  if (total_ > 0 && open_ >= total_) {
    *reason = kTotalReason;
    return false;
  }
  ++open_;
  return true;
}

void ConnectionCaps::CloseTotal() {
  std::lock_guard lock(mutex_);
  --open_;
}

bool ConnectionCaps::TryOpenAddress(const std::string& address, const char** reason) {
  std::lock_guard lock(mutex_);
  return TryOpenAddressLocked(address, reason);
}

void ConnectionCaps::CloseAddress(const std::string& address) {
  std::lock_guard lock(mutex_);
  CloseAddressLocked(address);
}

int ConnectionCaps::Open() {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace hg::server
