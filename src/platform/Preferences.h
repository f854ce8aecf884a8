// The preference store: integer and text values by key. Writes are durable when they return true.
#pragma once

#include <string>

namespace hg {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;
  // False (and an error line) when the value could not be stored.
  virtual bool SetInt(const std::string& key, int value) = 0;
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
};

}  // namespace hg
