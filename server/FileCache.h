// Served files held in memory with their compressed forms and validators, reloaded when the file
// on disk changes (size or modification time), so a rebuilt app or pack is picked up at once.
// Only regular files whose real path (symbolic links resolved) lies inside their root are served;
// anything else (a FIFO, a device) is never opened in a way that could wait.
//
// A staged variant ("app.js.gz", "app.js.br") counts only when the record staging wrote beside
// it ("app.js.br.sha256": the hex SHA-256 of the file it was made from) names the file as it is
// now: tools round file times, so times cannot tell a fresh variant from a leftover.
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
  // when inside the root and recorded as made from this file, are its precompressed forms.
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
  // A variant and the record of its source; either absent leaves the variant unused.
  struct Variant {
    Version file, record;
    std::string path, recordPath;
    bool operator==(const Variant& other) const {
      return file == other.file && record == other.record;
    }
  };
  struct Slot {
    CachedBodyPtr body;
    Version file;
    Variant gzip, brotli;
  };

  static Variant FindVariant(const std::string& root, const std::string& path);

  std::mutex mutex_;
  std::unordered_map<std::string, Slot> slots_;
};

}  // namespace hg::server
