// The history of played magic words, stored under "ChosenWords" as the words joined with ",".
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace hg {

class ChosenWords {
 public:
  static constexpr const char* KEY = "ChosenWords";
  static constexpr const char* BACKUP_KEY = "ChosenWords.unreadable";

  static void Load();
  static void AddWord(const std::string& word);
  static void Clear();
  static bool Contains(const std::string& word);
  static const std::vector<std::string>& GetList();
  // Forgets the in-memory copy so the next use reads the store again (tests, a new store).
  static void Unload();

 private:
  static void EnsureLoaded();
  static void Save();
  static inline bool loaded_ = false;
  static inline std::vector<std::string> chosenWords;
  static inline std::unordered_map<std::string, int> counts_;  // for constant-time Contains
};

}  // namespace hg
