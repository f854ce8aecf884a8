// The history of played magic words, stored under "ChosenWords" as the words joined with ",".
// One per app (the records own it), read from its preference store on first use.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Preferences.h"

namespace hg {

class ChosenWords {
 public:
  static constexpr const char* KEY = "ChosenWords";
  static constexpr const char* BACKUP_KEY = "ChosenWords.unreadable";

  explicit ChosenWords(Preferences& prefs) : prefs_(prefs) {}
  ChosenWords(const ChosenWords&) = delete;
  ChosenWords& operator=(const ChosenWords&) = delete;

  // Reads the store again (a value that is not text is kept under BACKUP_KEY).
  void Load();
  void AddWord(const std::string& word);
  void Clear();
  bool Contains(const std::string& word);
  const std::vector<std::string>& GetList();

 private:
  void EnsureLoaded();
  void Save();
  Preferences& prefs_;
  bool loaded_ = false;
  std::vector<std::string> chosenWords_;
  std::unordered_map<std::string, int> counts_;  // for constant-time Contains
};

}  // namespace hg
