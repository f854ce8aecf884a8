// The one-time import of custom lists made with an earlier version of the app: the old settings
// document "boxes/settings.box" names each list, and one "<entry name>.csv" file per list holds
// its words, all under the persistent data directory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Preferences.h"

namespace hg {

class CustomListsDatastore;
struct WordListData;

// One scalar of the old settings document, with its JSON type.
struct LegacyValue {
  enum class Type { String, Integer, Float, Boolean, Null };
  Type type = Type::Null;
  std::string text;     // String
  int64_t integer = 0;  // Integer (JSON integers are read as 64-bit)
  double number = 0;    // Float
  bool boolean = false;
};

class LegacyCustomWordListImporter {
 public:
  static constexpr const char* importKey = "LegacyImport";

  LegacyCustomWordListImporter(CustomListsDatastore* customListsDatastore, Preferences& prefs,
                               const Files& files)
      : customListsDatastore_(customListsDatastore), prefs_(prefs), files_(files) {}

  bool HasImported() const;
  void Import();

  // Token reader over the old settings document (filled by a SAX parse).
  struct Token {
    enum class Kind { StartObject, EndObject, StartArray, EndArray, PropertyName, Scalar };
    Kind kind;
    std::string name;   // PropertyName
    LegacyValue value;  // Scalar
  };
  using Entry = std::map<std::string, LegacyValue>;

 private:
  bool HasLegacySettings(const std::string& path) const;
  bool LoadLegacySettings(const std::string& path, std::string* json) const;
  bool ImportCustomLists(const std::string& json);
  // Reads the entry's object starting at tokens[*pos]; false on data of an unexpected form.
  bool ReadCustomListData(const std::vector<Token>& tokens, size_t* pos, Entry* entry) const;
  // The record read from the entry and its words file, or null (the failure is logged).
  std::shared_ptr<WordListData> ImportCustomList(const std::string& filename,
                                                 const Entry& customListData);

  CustomListsDatastore* customListsDatastore_;
  Preferences& prefs_;
  const Files& files_;
};

}  // namespace hg
