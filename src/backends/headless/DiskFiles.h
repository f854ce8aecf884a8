// Files on the local disk through the standard library: the persistent data directory and the
// desktop are folders given at construction; content is read from the content root.
#pragma once

#include "platform/Files.h"

namespace hg {

class DiskFiles : public Files {
 public:
  DiskFiles(std::string contentRoot, std::string dataPath, std::string desktopPath);
  std::string PersistentDataPath() const override { return dataPath_; }
  std::string DesktopPath() const override { return desktopPath_; }
  bool Exists(const std::string& path) const override;
  bool ReadAllText(const std::string& path, std::string* out) const override;
  bool WriteAllBytes(const std::string& path, const std::string& bytes) override;
  bool CreateDirectory(const std::string& path) override;
  bool ReadContent(const std::string& relativePath, std::string* out) const override;
  const std::string& contentRoot() const { return contentRoot_; }

 private:
  std::string contentRoot_, dataPath_, desktopPath_;
};

// The content folder of the source tree: $HUSHGROVE_CONTENT_DIR, else
// $HUSHGROVE_SOURCE_DIR/content, else the compiled-in source directory's content.
std::string DefaultContentRoot();

}  // namespace hg
