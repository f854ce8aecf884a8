// Reading the old settings document as a token stream and importing each old list once.
#include "model/wordlists/LegacyCustomWordListImporter.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "model/wordlists/CustomListsDatastore.h"
#include "platform/Log.h"
#include "platform/SafePath.h"

namespace hg {

namespace {

using Token = LegacyCustomWordListImporter::Token;

// Turns the SAX events into the flat token list the import walks.
class TokenCollector : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Tokens stand in document order and nesting shows only through the start and end kinds, so a
  // reader must keep its own position and depth.
  std::vector<Token> tokens;
  std::string error;

  // A default LegacyValue has type Null, so a JSON null still yields one Scalar token and every
  // property name is followed by a value token.
  bool null() override { return Scalar({}); }
  bool boolean(bool v) override {
    LegacyValue value;
    value.type = LegacyValue::Type::Boolean;
    value.boolean = v;
    return Scalar(value);
  }
  bool number_integer(number_integer_t v) override {
    LegacyValue value;
    value.type = LegacyValue::Type::Integer;
    value.integer = v;
    return Scalar(value);
  }
  // The parser reports non-negative integers here and negative ones to number_integer, so a
  // difficulty of 2 comes this way and is passed on as Integer. A value above INT64_MAX, such as
  // 9223372036854775808, is kept as Float instead of wrapping to a negative number; the type check
  // in ImportCustomList then refuses it where an integer is expected.
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(INT64_MAX)) {
      LegacyValue value;
      value.type = LegacyValue::Type::Float;
      value.number = static_cast<double>(v);
      return Scalar(value);
    }
    return number_integer(static_cast<number_integer_t>(v));
  }
  // A number written with a fraction or exponent stays Float even when it is whole: "diff": 2.0
  // does not pass as an Integer later.
  bool number_float(number_float_t v, const string_t&) override {
    LegacyValue value;
    value.type = LegacyValue::Type::Float;
    value.number = v;
    return Scalar(value);
  }
  bool string(string_t& v) override {
    LegacyValue value;
    value.type = LegacyValue::Type::String;
    value.text = v;
    return Scalar(value);
  }
  // JSON text has no binary values; the method exists because the SAX interface requires it.
  bool binary(binary_t&) override { return Scalar({}); }
  bool start_object(std::size_t) override { return Push(Token::Kind::StartObject); }
  bool end_object() override { return Push(Token::Kind::EndObject); }
  bool start_array(std::size_t) override { return Push(Token::Kind::StartArray); }
  bool end_array() override { return Push(Token::Kind::EndArray); }
  // The name gets a token of its own, and the next token begins its value. The walkers depend on
  // this when they look one token ahead.
  bool key(string_t& v) override {
    tokens.push_back({Token::Kind::PropertyName, v, {}});
    return true;
  }
  // Returning false stops the parse and makes sax_parse return false; the message is kept for
  // ImportCustomLists to log.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    return false;
  }

 private:
  bool Scalar(const LegacyValue& value) {
    tokens.push_back({Token::Kind::Scalar, "", value});
    return true;
  }
  bool Push(Token::Kind kind) {
    tokens.push_back({kind, "", {}});
    return true;
  }
};

const char* TypeName(LegacyValue::Type type) {
  switch (type) {
    case LegacyValue::Type::String:
      return "string";
    case LegacyValue::Type::Integer:
      return "integer";
    case LegacyValue::Type::Float:
      return "float";
    case LegacyValue::Type::Boolean:
      return "boolean";
    case LegacyValue::Type::Null:
      return "null";
  }
  return "?";
}

}  // namespace

// A stored 0 marks a failed attempt and counts as not imported, just like a missing key, so Import
// runs again in both cases.
bool LegacyCustomWordListImporter::HasImported() const {
  return prefs_.HasKey(importKey) && prefs_.GetInt(importKey, 0) > 0;
}

// A missing settings file counts as success, so the flag becomes 1 and later calls return at once.
// Reading, parsing or index-writing failures store 0; a single list that cannot be imported is
// only left out and does not make the import fail.
void LegacyCustomWordListImporter::Import() {
  if (HasImported()) return;
  log::Info("Importing legacy word lists...");
  const std::string path = files_.PersistentDataPath() + "/boxes/settings.box";
  bool success = true;
  if (HasLegacySettings(path)) {
    std::string json;
    success = LoadLegacySettings(path, &json) && ImportCustomLists(json);
  }
  // The flag is written after the lists, so a process killed during the import leaves it unset and
  // the work is repeated.
  prefs_.SetInt(importKey, success ? 1 : 0);
}

bool LegacyCustomWordListImporter::HasLegacySettings(const std::string& path) const {
  if (files_.Exists(path)) {
    log::Info("Found legacy settings file " + path);
    return true;
  }
  log::Info("Legacy settings file " + path + " does not exist");
  return false;
}

bool LegacyCustomWordListImporter::LoadLegacySettings(const std::string& path,
                                                      std::string* json) const {
  if (files_.ReadAllText(path, json)) return true;
  log::Error("Could not read file " + path);
  return false;
}

// Works in two passes: first all entries are gathered from the tokens, then their word files are
// read and the records stored. Data of an unexpected form therefore ends the import before any
// list is saved.
bool LegacyCustomWordListImporter::ImportCustomLists(const std::string& json) {
  TokenCollector collector;
  if (!nlohmann::json::sax_parse(json, &collector)) {
    log::Error(collector.error.empty() ? "Could not parse the legacy settings" : collector.error);
    return false;
  }
  const std::vector<Token>& tokens = collector.tokens;
  std::vector<std::pair<std::string, Entry>> entries;
  std::unordered_set<std::string> names;  // a set, so many entries stay linear
  for (size_t pos = 0; pos < tokens.size(); ++pos) {
    // The name is matched at any depth of the document, and a "listData" whose value is not an
    // object is passed over. The bounds test comes before tokens[pos + 1] is read.
    const bool startsListData = tokens[pos].kind == Token::Kind::PropertyName &&
                                tokens[pos].name == "listData" && pos + 1 < tokens.size() &&
                                tokens[pos + 1].kind == Token::Kind::StartObject;
    if (!startsListData) continue;
    // Steps over the name and the opening token to the first entry name. For an empty object this
    // is already the end token, and the loop below does not run.
    pos += 2;
    for (; pos < tokens.size() && tokens[pos].kind != Token::Kind::EndObject; ++pos) {
      if (tokens[pos].kind != Token::Kind::PropertyName) {
        log::Error("Unexpected data encountered while parsing custom lists");
        return false;
      }
      const std::string name = tokens[pos].name;
      // The set spans all "listData" objects in the document, so a repeat in a second one also
      // fails the import.
      if (!names.insert(name).second) {
        log::Error("An entry with the same name has already been added: " + name);
        return false;
      }
      ++pos;
      Entry entry;
      // On success pos rests on the entry's end token, and the loop's ++pos moves on to the next
      // entry name or to the end of "listData".
      if (!ReadCustomListData(tokens, &pos, &entry)) {
        log::Error("Unexpected data encountered while parsing custom lists");
        return false;
      }
      entries.emplace_back(name, std::move(entry));
    }
  }
  // One index write for all lists, so many entries stay linear. When it fails the import is
  // tried again at the next start, which adopts the lists already written.
  std::vector<std::shared_ptr<WordListData>> records;
  for (const auto& [name, entry] : entries)
    if (auto record = ImportCustomList(name, entry)) records.push_back(std::move(record));
  return customListsDatastore_->AddCustomLists(records);
}

bool LegacyCustomWordListImporter::ReadCustomListData(const std::vector<Token>& tokens, size_t* pos,
                                                      Entry* entry) const {
  // An entry is an object of scalars; a member holding an array or an object is none of the
  // members we read, so it is skipped rather than failing the whole import. *pos ends on the
  // entry's closing token.
  if (*pos >= tokens.size() || tokens[*pos].kind != Token::Kind::StartObject) return false;
  for (++*pos; *pos < tokens.size(); ++*pos) {
    const Token& t = tokens[*pos];
    if (t.kind == Token::Kind::EndObject) return true;
    // A name as the very last token has no value; refusing it here keeps the read after the next
    // increment in range.
    if (t.kind != Token::Kind::PropertyName || *pos + 1 >= tokens.size()) return false;
    ++*pos;
    const Token::Kind kind = tokens[*pos].kind;
    // A member name that occurs twice keeps its last value, unlike a repeated entry name, which is
    // an error.
    if (kind == Token::Kind::Scalar) {
      (*entry)[t.name] = tokens[*pos].value;
      continue;
    }
    if (kind != Token::Kind::StartObject && kind != Token::Kind::StartArray) return false;
    log::Warning("Skipped member " + t.name + " of a legacy word list: it is not a single value");
    // The parser checked the nesting, so the matching end token is there.
    for (int depth = 0; *pos < tokens.size(); ++*pos) {
      const Token::Kind k = tokens[*pos].kind;
      // The first token seen is the opening one, so depth starts at 1. For [1,[2]] it runs 1, 1,
      // 2, 2, 1, 0 and stops on the outer closing token; the enclosing loop then steps to the next
      // member.
      if (k == Token::Kind::StartObject || k == Token::Kind::StartArray) ++depth;
      if (k == Token::Kind::EndObject || k == Token::Kind::EndArray) --depth;
      if (depth == 0) break;
    }
  }
  return false;
}

std::shared_ptr<WordListData> LegacyCustomWordListImporter::ImportCustomList(
    const std::string& filename, const Entry& customListData) {
  const std::string dataPath = files_.PersistentDataPath();
  std::string path;
  // The entry name comes from a file: it must not lead the read outside the data directory.
  if (!JoinInside(dataPath, filename + ".csv", &path)) {
    log::Error("Skipped legacy word list " + filename + ": its file lies outside " + dataPath);
    return nullptr;
  }
  log::Info("Importing custom word list from " + path);
  std::string words;
  if (!files_.ReadAllText(path, &words)) {
    log::Error("Could not read file " + path);
    return nullptr;
  }
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of a word.
  if (words.rfind("\xEF\xBB\xBF", 0) == 0) words.erase(0, 3);
  // Returns false only for a member of the wrong type. An absent member returns true and leaves
  // *out null, so the caller decides whether it was required.
  auto member = [&](const char* name, LegacyValue::Type type, const LegacyValue** out) {
    auto it = customListData.find(name);
    if (it == customListData.end()) return true;
    if (it->second.type != type) {
      log::Error(std::string("Legacy word list ") + filename + ": member " + name + " is " +
                 TypeName(it->second.type) + ", expected " + TypeName(type));
      return false;
    }
    *out = &it->second;
    return true;
  };
  const LegacyValue *dhuid = nullptr, *name = nullptr, *diff = nullptr, *language = nullptr;
  // The first wrong type ends the checks, so one error is logged per list. A "language" of null
  // refuses the list, while a missing "language" is accepted and reads as empty text.
  if (!member("dhuid", LegacyValue::Type::String, &dhuid) ||
      !member("name", LegacyValue::Type::String, &name) ||
      !member("diff", LegacyValue::Type::Integer, &diff) ||
      !member("language", LegacyValue::Type::String, &language))
    return nullptr;
  // Without a name or a difficulty in 1..4 the list could be neither shown nor played.
  if (!name || !diff || diff->integer < 1 || diff->integer > 4) {
    log::Error("Skipped legacy word list " + filename + ": it has no name or no difficulty 1 to 4");
    return nullptr;
  }
  auto record = std::make_shared<WordListData>();
  record->dhuid = dhuid ? dhuid->text : "";
  // The suffix becomes part of the list key, which keeps an imported "Animals" apart from a list
  // the player has saved as plain "Animals" with the same difficulty.
  record->listname = name->text + " (Imported)";
  // The old scale 1 to 4 becomes "0" to "3". Name "Animals" with diff 2 gives difficulty "1" and
  // the list key "Animals (Imported)-1".
  record->difficulty = std::to_string(diff->integer - 1);
  record->Language = language ? language->text : "";
  // Apart from the byte-order mark, the text goes in as read: words are not trimmed, counted or
  // checked for repeats here.
  record->wordlist = words;
  return record;
}

}  // namespace hg
