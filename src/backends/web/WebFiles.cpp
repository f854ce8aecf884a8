// The content bundle and the session's in-memory files.
#include "backends/web/WebFiles.h"

namespace hg {

bool WebFiles::Exists(const std::string& path) const {
  return files_.count(path) > 0 || directories_.count(path) > 0;
}

bool WebFiles::ReadAllText(const std::string& path, std::string* out) const {
  auto it = files_.find(path);
  if (it == files_.end()) return false;
  *out = it->second;
  return true;
}

bool WebFiles::WriteAllBytes(const std::string& path, const std::string& bytes) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !directories_.count(path.substr(0, slash)))
    return false;  // as on a disk: the folder must exist
  files_[path] = bytes;
  return true;
}

bool WebFiles::CreateDirectory(const std::string& path) {
  // Every missing parent too, as natively.
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
    directories_[path.substr(0, pos)] = true;
  directories_[path] = true;
  return true;
}

bool WebFiles::ReadContent(const std::string& relativePath, std::string* out) const {
  auto it = content_.find(relativePath);
  if (it == content_.end()) return false;
  *out = it->second;
  return true;
}

}  // namespace hg
