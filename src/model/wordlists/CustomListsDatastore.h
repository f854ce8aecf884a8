// The store of custom word lists: an index of list keys under "CustomListsDatastore" and one
// preference value per list under its list key, loaded once per menu-scene start.
//
// The store holds the very records handed to SaveCustomList (shared), not copies: the list editor
// changes a record it got from the store and saves it again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/wordlists/WordListData.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace hg {

class CustomListsDatastore {
 public:
  static constexpr const char* CustomListsDatastoreKey = "CustomListsDatastore";

  std::vector<std::string> listKeys;  // index order = order of first save
  std::map<std::string, std::shared_ptr<WordListData>> customLists;

  // Builds the store from the preference store, repairing the index, then runs the one-time
  // import of an earlier version's lists (from `files`' data folder). Unreadable stored text is
  // kept under a backup key. The store writes through `prefs` from then on.
  static std::unique_ptr<CustomListsDatastore> Load(Preferences& prefs, const Files& files);

  bool IsListKeyInUse(const WordListData& wordListData) const;
  bool IsListKeyInUse(const std::string& listKey) const;
  static bool IsListNameValid(const std::string& listName);
  static bool IsWordListValid(const std::string& input);

  // False when a listed list is stored under the key and overwrite is false (nothing changes), or
  // when the preference store could not write the list or the index (memory then stays as
  // stored). The list is written before the index, so a process killed between the two leaves a
  // value the index lacks; nobody sees it, so a new save of that key wins and the hidden value is
  // kept under its backup key (key + ".replaced") rather than refusing the player's words.
  bool SaveCustomList(std::shared_ptr<WordListData> wordListData, bool overwrite);
  // Stores the record in place of the listed list under oldKey (a rename or a new difficulty):
  // the new value, then the index, then the old value's removal, so that a process killed at any
  // point leaves the old or the new list listed. False (nothing changed) when oldKey is not
  // listed, the new key is in use, or a write fails.
  bool ReplaceCustomList(const std::string& oldKey, std::shared_ptr<WordListData> wordListData);
  // Saves many new lists with one index write (the import of an earlier version's lists); a key
  // in use is skipped as SaveCustomList(record, false) would. False when the index could not be
  // written (memory then stays as stored).
  bool AddCustomLists(const std::vector<std::shared_ptr<WordListData>>& records);
  void DeleteCustomList(const WordListData& wordListData);
  // Puts a deleted list back at `position` in the index (the undo of a delete): the list, then
  // the index. False (nothing changed) when its key is stored already or a write fails.
  bool RestoreCustomList(std::shared_ptr<WordListData> wordListData, size_t position);
  int ListCount() const { return static_cast<int>(customLists.size()); }

  // The record stored under the key, or null.
  WordListData* GetCustomList(const std::string& listKey) const;
  std::shared_ptr<WordListData> GetCustomListShared(const std::string& listKey) const;

  // Where a stored value under `key` that could not stay is kept: key + suffix (+ a number when
  // that key is taken already); ".unreadable" for text nobody can read.
  std::string BackupKey(const std::string& key, const std::string& suffix = ".unreadable") const;

 private:
  explicit CustomListsDatastore(Preferences& prefs) : prefs_(prefs) {}
  bool KeepUnreadable(const std::string& key, const std::string& text);
  bool KeepReplaced(const std::string& key);
  Preferences& prefs_;
  void LoadCustomLists();
  void AdoptStoredList(const std::string& key, bool saveIndex = true);
  bool Save();
  std::string Serialize() const;
  // False when the text is not an index (bad JSON or the wrong shape).
  bool Deserialize(const std::string& json);
};

}  // namespace hg
