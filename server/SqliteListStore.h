// The list store in one SQLite file (WAL), the embedded default. Another process (the "lists"
// command) may write the same file; SQLite's data_version, read at most every 100 ms (each read
// takes a file lock), tells this connection about it.
#pragma once

#include <sqlite3.h>

#include "ListStore.h"

namespace hg::server {

class SqliteListStore : public ListStore {
 public:
  // Creates the file and its folder when missing and migrates the schema.
  static std::unique_ptr<ListStore> OpenFile(const std::string& path, std::string* error);
  ~SqliteListStore() override;

  CommunityMeta Meta() override;
  bool GetList(int64_t id, CommunityList* list, bool* found, std::string* error) override;
  bool AddLists(std::vector<CommunityList>* lists, std::string* error) override;
  bool RemoveList(int64_t id, bool* removed, std::string* error) override;
  int64_t ListCount() override;
  int SchemaVersion() override;

 protected:
  int64_t ChangeCounter() override;
  bool ReadCatalogue(std::vector<CommunityList>* lists) override;
  bool SeedIfEmpty(const CommunityMeta& meta, std::vector<CommunityList>* lists,
                   std::string* error) override;

 private:
  explicit SqliteListStore(sqlite3* db) : ListStore(std::chrono::milliseconds(100)), db_(db) {}

  bool Migrate(std::string* error);
  bool AddListsLocked(std::vector<CommunityList>* lists, std::string* error);
  bool WriteMetaLocked(const CommunityMeta& meta, std::string* error);
  CommunityMeta ReadMetaLocked();
  bool ExecLocked(const char* sql, std::string* error);

  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace hg::server
