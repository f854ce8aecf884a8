// The preference store in the browser: localStorage under the app's namespace. Values keep their
// kind ("i:" + integer, "s:" + text), so an integer is not read back as a text or the reverse.
// A write the browser refuses (quota, storage disabled) is logged and returns false.
#pragma once

#include "platform/Preferences.h"

namespace hg {

class WebPreferences : public Preferences {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;

 private:
  bool Read(const std::string& key, std::string* stored) const;
  bool Write(const std::string& key, const std::string& stored);
};

}  // namespace hg
