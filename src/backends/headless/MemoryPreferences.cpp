// In-memory preferences. Integers and texts live in separate maps, as in the durable stores.
#include "backends/headless/MemoryPreferences.h"

#include "platform/Log.h"

namespace hg {

// Keeps preferences in two maps and holds a key in at most one of them, because each setter erases
// the key from the other map.
bool MemoryPreferences::HasKey(const std::string& key) const {
  return ints_.count(key) || strings_.count(key);
}

// A key that holds a text also yields defaultValue here.
int MemoryPreferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

std::string MemoryPreferences::GetString(const std::string& key,
                                         const std::string& defaultValue) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? defaultValue : it->second;
}

bool MemoryPreferences::SetInt(const std::string& key, int value) {
  // A refused write returns before either map is touched, so the old value stays readable.
  if (failWrites || failWritesTo.count(key)) {
    log::Error("Could not store preference " + key);
    return false;
  }
  strings_.erase(key);
  ints_[key] = value;
  return true;
}

bool MemoryPreferences::SetString(const std::string& key, const std::string& value) {
  if (failWrites || failWritesTo.count(key)) {
    log::Error("Could not store preference " + key);
    return false;
  }
  ints_.erase(key);
  strings_[key] = value;
  return true;
}

// Succeeds for an absent key too, and the failure switches do not apply to it.
bool MemoryPreferences::DeleteKey(const std::string& key) {
  ints_.erase(key);
  strings_.erase(key);
  return true;
}

}  // namespace hg
