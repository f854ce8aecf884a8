// Loading files with POSIX calls (no exceptions) and keeping them by path.
#include "FileCache.h"

#include <fcntl.h>
#include <unistd.h>

#include "ContentTypes.h"

namespace hg::server {

namespace {

bool ReadWholeFile(int fd, off_t size, std::string* bytes) {
  bytes->resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool SameVersion(const struct stat& info, off_t size, const struct timespec& modified) {
  return info.st_size == size && info.st_mtim.tv_sec == modified.tv_sec &&
         info.st_mtim.tv_nsec == modified.tv_nsec;
}

}  // namespace

CachedBodyPtr FileCache::Get(const std::filesystem::path& path) {
  const std::string key = path.string();
  const int fd = open(key.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::lock_guard lock(mutex_);
    slots_.erase(key);
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    auto found = slots_.find(key);
    if (found != slots_.end() && SameVersion(info, found->second.size, found->second.modified)) {
      close(fd);
      return found->second.body;
    }
  }
  // Read and compress outside the lock: other files keep being served meanwhile.
  std::string bytes;
  const bool read = ReadWholeFile(fd, info.st_size, &bytes);
  close(fd);
  if (!read) return nullptr;
  const ContentType type = ContentTypeFor(key);
  CachedBodyPtr body =
      MakeCachedBody(std::move(bytes), type.mime, type.compressible ? 9 : 0, info.st_mtim.tv_sec);
  std::lock_guard lock(mutex_);
  slots_[key] = Slot{body, info.st_size, info.st_mtim};
  return body;
}

}  // namespace hg::server
