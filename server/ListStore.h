// The community lists and the service's metadata in one SQLite file. The file and its tables
// are created on first open; an empty database is filled from the seed file once. Replies that
// every client asks for (metadata, catalogue) are kept serialized and rebuilt only after a
// change, including changes another process (the "lists" command) commits.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CachedBody.h"
#include "CommunityList.h"

namespace hg::server {

class ListStore {
 public:
  // `seedPath` may be empty: an empty database then stays empty.
  static std::unique_ptr<ListStore> Open(const std::string& databasePath,
                                         const std::string& seedPath, std::string* error);
  ~ListStore();
  ListStore(const ListStore&) = delete;
  ListStore& operator=(const ListStore&) = delete;

  CommunityMeta Meta();
  CachedBodyPtr MetaReplyBody();
  CachedBodyPtr CatalogueReplyBody();

  // `found` tells whether a list has the id; false is returned only when the database fails.
  bool GetList(int64_t id, CommunityList* list, bool* found, std::string* error);

  // Stores all lists or none; gives each its new id. The lists must have been checked.
  bool AddLists(std::vector<CommunityList>* lists, std::string* error);

  // `removed` tells whether a list had the id.
  bool RemoveList(int64_t id, bool* removed, std::string* error);

  int64_t ListCount();

 private:
  explicit ListStore(sqlite3* db) : db_(db) {}

  bool Seed(const std::string& seedPath, std::string* error);
  bool AddListsLocked(std::vector<CommunityList>* lists, std::string* error);
  bool WriteMetaLocked(const CommunityMeta& meta, std::string* error);
  CommunityMeta ReadMetaLocked();
  void DropStaleCachesLocked();
  bool ExecLocked(const char* sql, std::string* error);

  sqlite3* db_;
  std::mutex mutex_;
  int64_t cachedDataVersion_ = -1;
  CachedBodyPtr metaBody_;
  CachedBodyPtr catalogueBody_;
};

}  // namespace hg::server
