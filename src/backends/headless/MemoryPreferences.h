// An in-memory preference store for unit tests.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/Preferences.h"

namespace hg {

class MemoryPreferences : public Preferences {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;
  // Every write fails, or every write under one of these keys (to test the callers' error paths).
  bool failWrites = false;
  std::set<std::string> failWritesTo;

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
};

}  // namespace hg
