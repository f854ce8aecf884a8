// Shared helpers of the content check: reading the content folder and the built narration packs,
// the key list, and the placeholder indices of a message.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "night/NarrationKeys.h"

namespace hg::contentcheck {

using nlohmann::json;

inline std::filesystem::path ContentDir() {
  return std::filesystem::path(HUSHGROVE_SOURCE_DIR) / "content";
}

inline std::filesystem::path PacksDir() {
  return std::filesystem::path(HUSHGROVE_BINARY_DIR) / "packs";
}

inline bool ReadFile(const std::filesystem::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

// The parsed JSON of a file; a discarded value when it is missing or not JSON.
inline json ReadJson(const std::filesystem::path& path) {
  std::string text;
  if (!ReadFile(path, &text)) return json(json::value_t::discarded);
  return json::parse(text, nullptr, false);
}

inline std::vector<std::string> LocaleCodes() {
  std::vector<std::string> codes;
  const json locales = ReadJson(ContentDir() / "strings" / "locales.json");
  if (!locales.is_array()) return codes;
  for (const json& l : locales)
    if (l.is_object() && l.contains("code") && l["code"].is_string())
      codes.push_back(l["code"].get<std::string>());
  return codes;
}

// The string table of a locale as key -> message; string values only.
inline std::map<std::string, std::string> StringTable(const std::string& file) {
  std::map<std::string, std::string> table;
  const json j = ReadJson(ContentDir() / "strings" / file);
  if (!j.is_object()) return table;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
  return table;
}

struct KeyList {
  std::vector<std::string> narration;  // spoken: a caption and a clip in every locale
  std::vector<std::string> captions;   // only shown: a caption in every locale
  bool IsNarration(const std::string& key) const {
    for (const std::string& k : narration)
      if (k == key) return true;
    return false;
  }
};

// The game code's key lists, computed once (the enumeration walks every role combination).
inline const std::vector<std::string>& ScriptSpokenKeys() {
  static const std::vector<std::string> keys = SpokenNarrationKeys();
  return keys;
}
inline const std::vector<std::string>& ScriptKeys() {
  static const std::vector<std::string> keys = AllNarrationKeys();
  return keys;
}

// Every key: the game scripts' keys as the game code composes them, and the keys of
// content/strings/keys.txt ("narration <key>" and "caption <key>" lines, "#" comments) that the
// screens, messages and menu narration use.
inline KeyList ReadKeyList() {
  KeyList keys;
  keys.narration = ScriptSpokenKeys();
  for (const std::string& key : ScriptKeys())
    if (!std::binary_search(ScriptSpokenKeys().begin(), ScriptSpokenKeys().end(), key))
      keys.captions.push_back(key);
  std::string text;
  if (!ReadFile(ContentDir() / "strings" / "keys.txt", &text)) return keys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, key;
    words >> kind >> key;
    if (kind == "narration") keys.narration.push_back(key);
    if (kind == "caption") keys.captions.push_back(key);
  }
  return keys;
}

// A word list's text split at its commas, as stored (no trimming).
inline std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    words.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return words;
    start = comma + 1;
  }
}

// The argument numbers a message uses: every "{" followed by a number and "}" or ",". A select
// branch may start with a placeholder ("true {{1}}"), so "{{" is not skipped; the tables hold no
// literal braces.
inline std::set<int> ArgumentIndices(const std::string& message) {
  std::set<int> indices;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] != '{') continue;
    size_t j = i + 1;
    while (j < message.size() && message[j] == ' ') ++j;
    int index = 0;
    bool digits = false;
    while (j < message.size() && message[j] >= '0' && message[j] <= '9') {
      index = index * 10 + (message[j] - '0');
      digits = true;
      ++j;
    }
    while (j < message.size() && message[j] == ' ') ++j;
    if (digits && j < message.size() && (message[j] == '}' || message[j] == ','))
      indices.insert(index);
  }
  return indices;
}

}  // namespace hg::contentcheck
