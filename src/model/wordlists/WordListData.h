// One custom or community word list: seven text fields, which are also its JSON member names (in
// the preference store and on the wire), plus the derived list key and word count.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace hg {

struct WordListData {
  std::string dhuid;
  std::string listname;
  std::string authname;
  std::string difficulty;
  std::string category;
  std::string Language;
  std::string wordlist;

  // listname + "-" + difficulty: identifies a custom list everywhere.
  std::string ListKey() const { return ListKey(listname, difficulty); }
  static std::string ListKey(const std::string& listname, const std::string& difficulty) {
    return listname + "-" + difficulty;
  }
  // Pieces of wordlist split at every comma (commas + 1; an empty text counts 1).
  int WordCount() const;

  // The JSON form: an object with the seven fields as string members, in field order.
  std::string Serialize() const;
  // The fields as read by member name; a missing or non-text member reads as empty text. No
  // entity replacement (the community catalogue is read this way).
  static WordListData FromJson(const nlohmann::json& object);
  // A stored list or the community one-list reply: FromJson, then ReplaceHtmlSpecialCharacters,
  // then line feeds in wordlist become commas. None when the text is not a JSON object.
  static std::optional<WordListData> Deserialize(const std::string& json);

  // The community scale "3", "5", "7", "9" becomes "0".."3"; anything else stays.
  void ConvertDifficulty();
  // "&#039;" -> "'" then "&quot;" -> '"', in listname, authname and wordlist only.
  void ReplaceHtmlSpecialCharacters();
};

// Replaces every occurrence of `from` in `text` by `to` (left to right, no rescanning).
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

}  // namespace hg
