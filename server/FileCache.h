// Served files held in memory with their compressed forms and validators, reloaded when the file
// on disk changes (size or modification time), so a rebuilt app or pack is picked up at once.
// Only files whose real path (symbolic links resolved) lies inside their root are served.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "CachedBody.h"

namespace hg::server {

// The real path of `path` when it exists and lies strictly inside the real path of `root`.
bool RealPathInside(const std::string& root, const std::string& path, std::string* real);

class FileCache {
 public:
  // The body of `path` (already joined to `root` with the lexical checks), or null when it is
  // missing, not a regular file, unreadable or really outside `root`. "path.gz" and "path.br",
  // when inside the root and not older than the file, are its precompressed forms.
  CachedBodyPtr Get(const std::string& root, const std::string& path);

 private:
  struct Version {
    off_t size = -1;  // -1: absent
    struct timespec modified {};
    bool operator==(const Version& other) const {
      return size == other.size && modified.tv_sec == other.modified.tv_sec &&
             modified.tv_nsec == other.modified.tv_nsec;
    }
  };
  struct Slot {
    CachedBodyPtr body;
    Version file, gzip, brotli;
  };

  Version VariantVersion(const std::string& root, const std::string& path,
                         const struct timespec& fileModified, std::string* real);

  std::mutex mutex_;
  std::unordered_map<std::string, Slot> slots_;
};

}  // namespace hg::server
