// The file system: the persistent data directory, the desktop, and whole-file reads and writes.
#pragma once

#include <string>

namespace hg {

class Files {
 public:
  virtual ~Files() = default;
  virtual std::string PersistentDataPath() const = 0;
  virtual std::string DesktopPath() const = 0;
  virtual bool Exists(const std::string& path) const = 0;
  virtual bool ReadAllText(const std::string& path, std::string* out) const = 0;
  virtual bool WriteAllBytes(const std::string& path, const std::string& bytes) = 0;
  virtual bool CreateDirectory(const std::string& path) = 0;
  // Content shipped with the app (content/...), by a path relative to the content root.
  virtual bool ReadContent(const std::string& relativePath, std::string* out) const = 0;
};

}  // namespace hg
