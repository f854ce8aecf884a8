// Whole-file reads and writes with the standard library.
#include "backends/headless/DiskFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace hg {

// Maps the file service onto the local disk and reports failures as false. ReadContent puts the
// content root in front of its path and goes through ReadAllText, while the other calls use the
// path as given.
DiskFiles::DiskFiles(std::string contentRoot, std::string dataPath, std::string desktopPath)
    : contentRoot_(std::move(contentRoot)),
      dataPath_(std::move(dataPath)),
      desktopPath_(std::move(desktopPath)) {}

bool DiskFiles::Exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// `out` is cleared only once the file is open: a failed open leaves the old text, and a read error
// midway leaves the part read so far.
bool DiskFiles::ReadAllText(const std::string& path, std::string* out) const {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool DiskFiles::WriteAllBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the expression so that it happens even after a short write, and an
  // error while flushing also counts as failure.
  return std::fclose(f) == 0 && ok;
}

bool DiskFiles::CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // folder being there.
  return !ec && std::filesystem::is_directory(path, ec);
}

bool DiskFiles::ReadContent(const std::string& relativePath, std::string* out) const {
  if (relativePath.find("..") != std::string::npos) return false;
  return ReadAllText(contentRoot_ + "/" + relativePath, out);
}

std::string DefaultContentRoot() {
  if (const char* c = std::getenv("HUSHGROVE_CONTENT_DIR")) return c;
  if (const char* s = std::getenv("HUSHGROVE_SOURCE_DIR")) return std::string(s) + "/content";
#ifdef HUSHGROVE_SOURCE_DIR
  return std::string(HUSHGROVE_SOURCE_DIR) + "/content";
#else
  return "content";
#endif
}

}  // namespace hg
