// Counts open connections in all and per client address, so that one address (or everyone)
// cannot hold more sockets than the server is sized for. A connection from a trusted proxy counts
// only in all; each of its requests counts for the address the proxy forwards while it is served.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace hg::server {

class ConnectionCaps {
 public:
  // 0 for either cap: no cap.
  ConnectionCaps(int total, int perAddress) : total_(total), perAddress_(perAddress) {}

  // Counts a new connection from `address` when both caps allow it; false (and nothing
  // counted) when one is reached, with `reason` telling which.
  bool TryOpen(const std::string& address, const char** reason);
  void Close(const std::string& address);
  // The two counts apart: in all, and for one address.
  bool TryOpenTotal(const char** reason);
  void CloseTotal();
  bool TryOpenAddress(const std::string& address, const char** reason);
  void CloseAddress(const std::string& address);

  int Open();

 private:
  bool TryOpenAddressLocked(const std::string& address, const char** reason);
  void CloseAddressLocked(const std::string& address);

  const int total_;
  const int perAddress_;
  std::mutex mutex_;
  int open_ = 0;
  std::unordered_map<std::string, int> byAddress_;
};

}  // namespace hg::server
