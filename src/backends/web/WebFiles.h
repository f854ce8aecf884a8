// Files in the browser. Content (layouts, string tables, word lists, roles, config, help) arrives
// as one bundle that the page fetches and hands over file by file before the core starts, so
// content reads stay synchronous.
// The persistent data directory lives in memory for the session: the browser keeps the app's
// durable state in the preference store, and its cache keeps downloaded packs.
#pragma once

#include <map>
#include <string>

#include "platform/Files.h"

namespace hg {

class WebFiles : public Files {
 public:
  WebFiles() { directories_ = {{"/persistent", true}, {"/desktop", true}}; }
  // One file of the bundle: its path under content/ and its text.
  void AddContent(const std::string& relativePath, std::string text) {
    content_[relativePath] = std::move(text);
  }
  bool HasContent() const { return !content_.empty(); }

  std::string PersistentDataPath() const override { return "/persistent"; }
  std::string DesktopPath() const override { return "/desktop"; }
  bool Exists(const std::string& path) const override;
  bool ReadAllText(const std::string& path, std::string* out) const override;
  bool WriteAllBytes(const std::string& path, const std::string& bytes) override;
  bool CreateDirectory(const std::string& path) override;
  bool ReadContent(const std::string& relativePath, std::string* out) const override;

 private:
  std::map<std::string, std::string> content_;
  std::map<std::string, std::string> files_;
  std::map<std::string, bool> directories_;
};

}  // namespace hg
