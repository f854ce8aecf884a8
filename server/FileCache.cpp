// Loading files with POSIX calls (no exceptions) and keeping them by real path.
#include "FileCache.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "ContentTypes.h"

namespace hg::server {

namespace {

// Reads exactly `size` bytes, the length fstat reported. read() may deliver fewer than asked, so
// each pass continues at `done`; a signal only repeats the call. End of file before `size` counts
// as failure, so a file cut short meanwhile never yields a body padded with zeros.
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

bool Resolve(const std::string& path, std::string* real) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return false;
  *real = buffer;
  return true;
}

// A regular file opened without following a link at its last step (the real path has none, so
// one there now was swapped in after the check).
int OpenRegular(const std::string& real, struct stat* info) {
  const int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool LaterOrSame(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

}  // namespace

bool RealPathInside(const std::string& root, const std::string& path, std::string* real) {
  std::string realRoot;
  if (!Resolve(root, &realRoot) || !Resolve(path, real)) return false;
  // The closing slash ends the prefix at a directory boundary: with root /srv/app, the path
  // /srv/app2/x does not start with "/srv/app/". The root "/" already ends in one.
  if (realRoot.back() != '/') realRoot.push_back('/');
  return real->size() > realRoot.size() && real->compare(0, realRoot.size(), realRoot) == 0;
}

// An absent variant is reported twice over: the default version (size -1) for comparing slots, and
// an empty `*real` that tells Get there is nothing to load. Missing, outside the root, not regular
// and older than the file all count as absent.
FileCache::Version FileCache::VariantVersion(const std::string& root, const std::string& path,
                                             const struct timespec& fileModified,
                                             std::string* real) {
  Version version;
  struct stat info {};
  if (!RealPathInside(root, path, real) || stat(real->c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode) || !LaterOrSame(info.st_mtim, fileModified)) {
    real->clear();
    return version;
  }
  version.size = info.st_size;
  version.modified = info.st_mtim;
  return version;
}

CachedBodyPtr FileCache::Get(const std::string& root, const std::string& path) {
  std::string real;
  if (!RealPathInside(root, path, &real)) return nullptr;
  struct stat info {};
  const int fd = OpenRegular(real, &info);
  if (fd < 0) {
    std::lock_guard lock(mutex_);
    // A file that can no longer be opened gives up its slot, so its old body does not stay in
    // memory.
    slots_.erase(real);
    return nullptr;
  }
  const Version file{info.st_size, info.st_mtim};
  std::string gzipPath;
  std::string brotliPath;
  const Version gzip = VariantVersion(root, real + ".gz", info.st_mtim, &gzipPath);
  const Version brotli = VariantVersion(root, real + ".br", info.st_mtim, &brotliPath);
  {
    std::lock_guard lock(mutex_);
    auto found = slots_.find(real);
    // All three versions have to match, so adding, replacing or removing just the .gz or .br also
    // causes a reload. Two absent variants compare equal.
    if (found != slots_.end() && found->second.file == file && found->second.gzip == gzip &&
        found->second.brotli == brotli) {
      close(fd);
      return found->second.body;
    }
  }
  // Read and compress outside the lock: other files keep being served meanwhile.
  std::string bytes;
  // Threads that miss on the same file at once each load it; the last to finish fills the slot.
  const bool read = ReadWholeFile(fd, info.st_size, &bytes);
  close(fd);
  if (!read) return nullptr;
  StagedVariants staged;
  for (auto [variantPath, out] :
       {std::pair{&gzipPath, &staged.gzip}, std::pair{&brotliPath, &staged.brotli}}) {
    if (variantPath->empty()) continue;
    struct stat variantInfo {};
    const int variantFd = OpenRegular(*variantPath, &variantInfo);
    if (variantFd < 0) continue;
    // A variant that fails to load is left empty and the file itself is still served.
    if (!ReadWholeFile(variantFd, variantInfo.st_size, out)) out->clear();
    close(variantFd);
  }
  const ContentType type = ContentTypeFor(real);
  CachedBodyPtr body = MakeCachedBody(std::move(bytes), type.mime, type.compressible ? 9 : 0,
                                      info.st_mtim.tv_sec, std::move(staged));
  std::lock_guard lock(mutex_);
  // These versions were taken before the bytes were read. If a file changes in between, the next
  // Get sees a different version and reloads it.
  slots_[real] = Slot{body, file, gzip, brotli};
  return body;
}

}  // namespace hg::server
