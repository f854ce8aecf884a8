// localStorage-backed preferences.
#include "backends/web/WebPreferences.h"

#include <cstdlib>

#include "backends/web/WebBridge.h"
#include "platform/Log.h"

namespace hg {

// Keeps typed preferences as strings in the page's storage, each marked with its type: "i:" for
// integers and "s:" for text. The setters add the mark and go through Write; the getters go
// through Read and return the default when the key is missing or carries the other mark. Read
// copies the page's string and frees it.
bool WebPreferences::Read(const std::string& key, std::string* stored) const {
  char* raw = js_prefs_get(key.c_str());
  if (!raw) return false;
  *stored = raw;
  free(raw);
  return true;
}

bool WebPreferences::Write(const std::string& key, const std::string& stored) {
  if (js_prefs_set(key.c_str(), stored.c_str())) return true;
  log::Error("Could not store preference " + key + ": the browser's storage refused it");
  return false;
}

bool WebPreferences::HasKey(const std::string& key) const {
  std::string stored;
  return Read(key, &stored);
}

int WebPreferences::GetInt(const std::string& key, int defaultValue) const {
  std::string stored;
  if (!Read(key, &stored) || stored.rfind("i:", 0) != 0) return defaultValue;
  char* end = nullptr;
  const long value = std::strtol(stored.c_str() + 2, &end, 10);
  // The whole rest must parse as a number: "i:42" gives 42, while "i:" and "i:4x" give the
  // default.
  return end && *end == '\0' && end != stored.c_str() + 2 ? static_cast<int>(value) : defaultValue;
}

std::string WebPreferences::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
  std::string stored;
  if (!Read(key, &stored) || stored.rfind("s:", 0) != 0) return defaultValue;
  // A stored "s:" gives an empty string, not the default.
  return stored.substr(2);
}

bool WebPreferences::SetInt(const std::string& key, int value) {
  return Write(key, "i:" + std::to_string(value));
}

bool WebPreferences::SetString(const std::string& key, const std::string& value) {
  return Write(key, "s:" + value);
}

bool WebPreferences::DeleteKey(const std::string& key) {
  js_prefs_delete(key.c_str());
  return true;
}

}  // namespace hg
