// The word list record's JSON form, difficulty conversion and entity replacement.
#include "model/wordlists/WordListData.h"

#include <nlohmann/json.hpp>

namespace hg {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty `from` is found at every position, so the loop below would not end.
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Continues after the inserted text, so a `to` that contains `from` is not replaced again: "a"
    // to "aa" on "a" gives "aa" and stops.
    pos += to.size();
  }
  return text;
}

// Counts separators, not words: "a,b,c" gives 3, and an empty list gives 1.
int WordListData::WordCount() const {
  int count = 1;
  for (char c : wordlist)
    if (c == ',') ++count;
  return count;
}

std::string WordListData::Serialize() const {
  // The ordered type writes members in the order they are set here; the plain one would sort them
  // by name.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["dhuid"] = dhuid;
  j["listname"] = listname;
  j["authname"] = authname;
  j["difficulty"] = difficulty;
  j["category"] = category;
  j["Language"] = Language;
  j["wordlist"] = wordlist;
  // With the replace handler, invalid UTF-8 is written as U+FFFD; the default handler would throw
  // and end the save.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A missing member and one of another type both read as empty, so a single odd member does not
// make the record unreadable.
static std::string TextMember(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

WordListData WordListData::FromJson(const nlohmann::json& object) {
  WordListData d;
  if (!object.is_object()) return d;
  d.dhuid = TextMember(object, "dhuid");
  d.listname = TextMember(object, "listname");
  d.authname = TextMember(object, "authname");
  d.difficulty = TextMember(object, "difficulty");
  d.category = TextMember(object, "category");
  d.Language = TextMember(object, "Language");
  d.wordlist = TextMember(object, "wordlist");
  return d;
}

// Null only when the text is not a JSON object; "{}" gives a record with empty fields. Callers
// treat null as unreadable and set the text aside.
std::optional<WordListData> WordListData::Deserialize(const std::string& json) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  WordListData d = FromJson(j);
  d.ReplaceHtmlSpecialCharacters();
  // Stored lists may have one word per line, while WordCount expects commas: "a\nb" becomes "a,b".
  d.wordlist = ReplaceAll(std::move(d.wordlist), "\n", ",");
  return d;
}

// Call once per value, since the two scales overlap: "9" becomes "3", and a second call would turn
// that into "0". Values outside the four stay as they are.
void WordListData::ConvertDifficulty() {
  if (difficulty == "3")
    difficulty = "0";
  else if (difficulty == "5")
    difficulty = "1";
  else if (difficulty == "7")
    difficulty = "2";
  else if (difficulty == "9")
    difficulty = "3";
}

void WordListData::ReplaceHtmlSpecialCharacters() {
  for (std::string* field : {&listname, &authname, &wordlist}) {
    *field = ReplaceAll(std::move(*field), "&#039;", "'");
    *field = ReplaceAll(std::move(*field), "&quot;", "\"");
  }
}

}  // namespace hg
