// Loading files with POSIX calls (no exceptions) and keeping them by real path.
#include "FileCache.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "ContentTypes.h"
#include "Crypto.h"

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
// one there now was swapped in after the check). Non-blocking: opening a FIFO for reading would
// otherwise wait for a writer; a regular file reads the same either way.
int OpenRegular(const std::string& real, struct stat* info) {
  const int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The digest a record holds: 64 hex digits, maybe followed by a line end.
constexpr size_t kRecordDigits = 64;
constexpr const char* kRecordSuffix = ".sha256";

bool ReadSmallFile(const std::string& path, size_t limit, std::string* bytes) {
  struct stat info {};
  const int fd = OpenRegular(path, &info);
  if (fd < 0) return false;
  const bool read =
      static_cast<size_t>(info.st_size) <= limit && ReadWholeFile(fd, info.st_size, bytes);
  close(fd);
  return read;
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

FileCache::Variant FileCache::FindVariant(const std::string& root, const std::string& path) {
  Variant variant;
  struct stat info {};
  struct stat recordInfo {};
  if (!RealPathInside(root, path, &variant.path) || stat(variant.path.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode) || !RealPathInside(root, path + kRecordSuffix, &variant.recordPath) ||
      stat(variant.recordPath.c_str(), &recordInfo) != 0 || !S_ISREG(recordInfo.st_mode)) {
    return Variant{};
  }
  variant.file = Version{info.st_size, info.st_mtim};
  variant.record = Version{recordInfo.st_size, recordInfo.st_mtim};
  return variant;
}

CachedBodyPtr FileCache::Get(const std::string& root, const std::string& path) {
  std::string real;
  if (!RealPathInside(root, path, &real)) return nullptr;
  struct stat info {};
  const int fd = OpenRegular(real, &info);
  if (fd < 0) {
    std::lock_guard lock(mutex_);
    slots_.erase(real);
    return nullptr;
  }
  const Version file{info.st_size, info.st_mtim};
  const Variant gzip = FindVariant(root, real + ".gz");
  const Variant brotli = FindVariant(root, real + ".br");
  {
    std::lock_guard lock(mutex_);
    auto found = slots_.find(real);
    if (found != slots_.end() && found->second.file == file && found->second.gzip == gzip &&
        found->second.brotli == brotli) {
      close(fd);
      return found->second.body;
    }
  }
  // Read and compress outside the lock: other files keep being served meanwhile.
  std::string bytes;
  const bool read = ReadWholeFile(fd, info.st_size, &bytes);
  close(fd);
  if (!read) return nullptr;
  StagedVariants staged;
  const std::string digest = Sha256Hex(bytes, kRecordDigits);
  for (auto [variant, out] : {std::pair{&gzip, &staged.gzip}, std::pair{&brotli, &staged.brotli}}) {
    std::string record;
    if (variant->path.empty() || !ReadSmallFile(variant->recordPath, 256, &record) ||
        record.compare(0, kRecordDigits, digest) != 0) {
      continue;
    }
    struct stat variantInfo {};
    const int variantFd = OpenRegular(variant->path, &variantInfo);
    if (variantFd < 0) continue;
    if (!ReadWholeFile(variantFd, variantInfo.st_size, out)) out->clear();
    close(variantFd);
  }
  const ContentType type = ContentTypeFor(real);
  CachedBodyPtr body = MakeCachedBody(std::move(bytes), type.mime, type.compressible ? 9 : 0,
                                      info.st_mtim.tv_sec, std::move(staged));
  std::lock_guard lock(mutex_);
  slots_[real] = Slot{body, file, gzip, brotli};
  return body;
}

}  // namespace hg::server
