// The list store in one SQLite file (WAL), the embedded default. Another process (the "lists"
// command) may write the same file; SQLite's data_version, read at most every 100 ms (each read
// takes a file lock), tells this connection about it.
#pragma once

#include <sqlite3.h>

#include "ListStore.h"

namespace hg::server {

class SqliteListStore : public ListStore {
 public:
  // Creates the file and its folder when missing and migrates the schema. A file that fails
  // SQLite's integrity check is refused, with an error naming it.
  static std::unique_ptr<ListStore> OpenFile(const std::string& path, const StoreTimeouts& timeouts,
                                             std::string* error);
  ~SqliteListStore() override;

  const char* Kind() const override { return "sqlite"; }
  bool GetList(int64_t id, CommunityList* list, bool* found, std::string* error) override;
  bool AddLists(std::vector<CommunityList>* lists, std::string* error) override;
  bool RemoveList(int64_t id, bool* removed, std::string* error) override;
  int64_t ListCount() override;
  int SchemaVersion() override;

 protected:
  bool ReadChangeCounter(int64_t* counter, std::string* error) override;
  bool ReadMetaRows(CommunityMeta* meta, std::string* error) override;
  bool ReadCatalogue(std::vector<CommunityList>* lists, std::string* error) override;
  bool SeedIfEmpty(const CommunityMeta& meta, std::vector<CommunityList>* lists,
                   std::string* error) override;

 private:
  SqliteListStore(sqlite3* db, std::string path)
      : ListStore(std::chrono::milliseconds(100)), db_(db), path_(std::move(path)) {}

  bool Migrate(std::string* error);
  bool AddListsLocked(std::vector<CommunityList>* lists, std::string* error);
  bool WriteMetaLocked(const CommunityMeta& meta, std::string* error);
  bool ReadMetaLocked(CommunityMeta* meta, std::string* error);
  bool ExecLocked(const char* sql, std::string* error);
  std::string Failure(const char* what) const;

  sqlite3* db_;
  const std::string path_;
  int statementWait_ = 2000;  // ms a statement waits for another process's lock
  std::mutex mutex_;
};

}  // namespace hg::server
