// Saving, deleting and loading custom lists, and the repair of the stored index at load.
#include "model/wordlists/CustomListsDatastore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "model/wordlists/LegacyCustomWordListImporter.h"
#include "model/wordlists/WordRule.h"
#include "platform/Log.h"

namespace hg {

// Keeps an unreadable value under its backup key and removes the original, so a new save under
// the same key is not refused because of text nobody can read. False when no copy could be
// written: the original then stays as it is.
bool CustomListsDatastore::KeepUnreadable(const std::string& key, const std::string& text) {
  const std::string backup = BackupKey(key);
  if (!prefs_.SetString(backup, text)) {
    log::Error("Could not read the stored value " + key + " and could not keep a copy of it");
    return false;
  }
  log::Error("Could not read the stored value " + key + "; kept it under " + backup);
  if (key != CustomListsDatastore::CustomListsDatastoreKey) prefs_.DeleteKey(key);
  return true;
}

std::string CustomListsDatastore::BackupKey(const std::string& key,
                                            const std::string& suffix) const {
  std::string backup = key + suffix;
  for (int n = 2; prefs_.HasKey(backup); ++n) backup = key + suffix + std::to_string(n);
  return backup;
}

// Moves a value the index lacks out of the way of a new save of its key. False when no copy could
// be written: the value then stays, and the save is refused rather than lose it.
bool CustomListsDatastore::KeepReplaced(const std::string& key) {
  const std::string backup = BackupKey(key, ".replaced");
  if (!prefs_.SetString(backup, prefs_.GetString(key, ""))) {
    log::Error("Stored list " + key + " was missing from the index and could not be kept aside");
    return false;
  }
  log::Warning("Stored list " + key + " was missing from the index; the new save replaces it, " +
               "the old one is kept under " + backup);
  prefs_.DeleteKey(key);
  return true;
}

std::unique_ptr<CustomListsDatastore> CustomListsDatastore::Load(Preferences& prefs,
                                                                 const Files& files) {
  std::unique_ptr<CustomListsDatastore> store(new CustomListsDatastore(prefs));
  if (!prefs.HasKey(CustomListsDatastoreKey)) store->Save();
  const std::string text = prefs.GetString(CustomListsDatastoreKey, "");
  if (!store->Deserialize(text)) {
    store->listKeys.clear();
    if (store->KeepUnreadable(CustomListsDatastoreKey, text)) store->Save();
  }
  store->LoadCustomLists();
  LegacyCustomWordListImporter(store.get(), prefs, files).Import();
  return store;
}

void CustomListsDatastore::LoadCustomLists() {
  bool removed = false;
  for (size_t i = listKeys.size(); i-- > 0;) {
    const std::string key = listKeys[i];
    std::optional<WordListData> record;
    if (prefs_.HasKey(key)) {
      const std::string value = prefs_.GetString(key, "");
      record = WordListData::Deserialize(value);
      if (!record) KeepUnreadable(key, value);
    }
    if (record) {
      customLists[key] = std::make_shared<WordListData>(std::move(*record));
    } else {
      listKeys.erase(listKeys.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  if (removed) Save();
}

bool CustomListsDatastore::IsListKeyInUse(const WordListData& wordListData) const {
  return IsListKeyInUse(wordListData.ListKey());
}

bool CustomListsDatastore::IsListKeyInUse(const std::string& listKey) const {
  // The map holds a record for every key of the index (Load drops keys without a value), and
  // finds one in logarithmic time, which keeps an import of many lists linear.
  return customLists.count(listKey) > 0;
}

bool CustomListsDatastore::IsListNameValid(const std::string& listName) {
  return Utf8Length(listName) >= 2;
}

bool CustomListsDatastore::IsWordListValid(const std::string& input) {
  return hg::IsWordListValid(input);
}

bool CustomListsDatastore::SaveCustomList(std::shared_ptr<WordListData> wordListData,
                                          bool overwrite) {
  if (!wordListData) return false;
  const std::string key = wordListData->ListKey();
  if (!overwrite && prefs_.HasKey(key)) {
    // A listed list keeps its key; a hidden value (a save cut short) gives way to this one.
    if (IsListKeyInUse(key) || !KeepReplaced(key)) return false;
  }
  if (!prefs_.SetString(key, wordListData->Serialize())) return false;
  if (IsListKeyInUse(key)) {  // the index names it already and needs no write
    customLists[key] = std::move(wordListData);
    return true;
  }
  listKeys.push_back(key);
  customLists[key] = std::move(wordListData);
  if (Save()) return true;
  // Memory follows the index on disk; the value just written is an orphan the next save adopts.
  listKeys.pop_back();
  customLists.erase(key);
  prefs_.DeleteKey(key);
  return false;
}

bool CustomListsDatastore::ReplaceCustomList(const std::string& oldKey,
                                             std::shared_ptr<WordListData> wordListData) {
  if (!wordListData) return false;
  const std::string key = wordListData->ListKey();
  if (key == oldKey) return SaveCustomList(std::move(wordListData), true);
  auto old = std::find(listKeys.begin(), listKeys.end(), oldKey);
  if (old == listKeys.end() || IsListKeyInUse(key)) return false;
  if (!prefs_.SetString(key, wordListData->Serialize())) return false;
  // The index write is the switch from the old list to the new one: the new key goes last, as
  // a delete and a new save would have put it.
  const std::vector<std::string> before = listKeys;
  listKeys.erase(old);
  listKeys.push_back(key);
  if (!Save()) {
    listKeys = before;
    prefs_.DeleteKey(key);
    return false;
  }
  customLists.erase(oldKey);
  customLists[key] = std::move(wordListData);
  prefs_.DeleteKey(oldKey);
  return true;
}

bool CustomListsDatastore::AddCustomLists(
    const std::vector<std::shared_ptr<WordListData>>& records) {
  const size_t before = listKeys.size();
  for (const auto& record : records) {
    if (!record) continue;
    const std::string key = record->ListKey();
    if (IsListKeyInUse(key)) continue;
    if (prefs_.HasKey(key)) {
      AdoptStoredList(key, /*saveIndex=*/false);
      if (prefs_.HasKey(key)) continue;
    }
    if (!prefs_.SetString(key, record->Serialize())) continue;
    listKeys.push_back(key);
    customLists[key] = record;
  }
  if (listKeys.size() == before || Save()) return true;
  // The values stay as orphans that a later save of their names adopts.
  for (size_t i = before; i < listKeys.size(); ++i) customLists.erase(listKeys[i]);
  listKeys.resize(before);
  return false;
}

// A value under a list key that the index lacks is left by a save cut short between its two
// writes, or by an index that could not be read. A readable one becomes a list again (shown, so
// its name is not refused by something nobody sees); an unreadable one is kept aside.
void CustomListsDatastore::AdoptStoredList(const std::string& key, bool saveIndex) {
  const std::string text = prefs_.GetString(key, "");
  std::optional<WordListData> record = WordListData::Deserialize(text);
  if (!record) {
    KeepUnreadable(key, text);
    return;
  }
  log::Warning("Stored list " + key + " was missing from the index; it is listed again");
  listKeys.push_back(key);
  customLists[key] = std::make_shared<WordListData>(std::move(*record));
  if (saveIndex && !Save()) {
    listKeys.pop_back();
    customLists.erase(key);
  }
}

void CustomListsDatastore::DeleteCustomList(const WordListData& wordListData) {
  const std::string key = wordListData.ListKey();
  if (prefs_.HasKey(key)) prefs_.DeleteKey(key);
  customLists.erase(key);
  auto it = std::find(listKeys.begin(), listKeys.end(), key);
  if (it != listKeys.end()) {
    listKeys.erase(it);
    Save();
  }
}

bool CustomListsDatastore::RestoreCustomList(std::shared_ptr<WordListData> wordListData,
                                             size_t position) {
  if (!wordListData) return false;
  const std::string key = wordListData->ListKey();
  if (IsListKeyInUse(key) || prefs_.HasKey(key)) return false;
  if (!prefs_.SetString(key, wordListData->Serialize())) return false;
  const auto at =
      listKeys.begin() + static_cast<std::ptrdiff_t>(std::min(position, listKeys.size()));
  listKeys.insert(at, key);
  customLists[key] = std::move(wordListData);
  if (Save()) return true;
  listKeys.erase(std::find(listKeys.begin(), listKeys.end(), key));
  customLists.erase(key);
  prefs_.DeleteKey(key);
  return false;
}

WordListData* CustomListsDatastore::GetCustomList(const std::string& listKey) const {
  auto it = customLists.find(listKey);
  return it == customLists.end() ? nullptr : it->second.get();
}

std::shared_ptr<WordListData> CustomListsDatastore::GetCustomListShared(
    const std::string& listKey) const {
  auto it = customLists.find(listKey);
  return it == customLists.end() ? nullptr : it->second;
}

bool CustomListsDatastore::Save() {
  return prefs_.SetString(CustomListsDatastoreKey, Serialize());
}

std::string CustomListsDatastore::Serialize() const {
  nlohmann::json j = nlohmann::json::object();
  j["listKeys"] = listKeys;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool CustomListsDatastore::Deserialize(const std::string& json) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  listKeys.clear();
  auto it = j.find("listKeys");
  if (it == j.end()) return true;  // an index without keys
  if (!it->is_array()) return false;
  for (const auto& key : *it) {
    if (!key.is_string()) return false;
    listKeys.push_back(key.get<std::string>());
  }
  return true;
}

}  // namespace hg
