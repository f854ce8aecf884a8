// Served files held in memory with their gzip form and validators, reloaded when the file on
// disk changes (size or modification time), so a rebuilt app or pack is picked up at once.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include "CachedBody.h"

namespace hg::server {

class FileCache {
 public:
  // The file's body, or null when it is missing, not a regular file or unreadable.
  CachedBodyPtr Get(const std::filesystem::path& path);

 private:
  struct Slot {
    CachedBodyPtr body;
    off_t size = 0;
    struct timespec modified {};
  };

  std::mutex mutex_;
  std::unordered_map<std::string, Slot> slots_;
};

}  // namespace hg::server
