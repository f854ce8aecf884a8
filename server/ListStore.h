// The community lists and the service's metadata behind one interface, with two stores: an
// SQLite file (the embedded default) and a PostgreSQL database that several server instances
// share. Each store creates and migrates its schema on open and fills an empty one from the seed
// file once. Replies that every client asks for (metadata, catalogue) are kept serialized and
// rebuilt only after a change, including changes another process commits: the store's change
// counter is read at most once per poll interval.
#pragma once

#include <chrono>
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
  // `location` is an SQLite file path or a "postgresql://" (or "postgres://") URL. `seedPath`
  // may be empty: an empty database then stays empty.
  static std::unique_ptr<ListStore> Open(const std::string& location, const std::string& seedPath,
                                         std::string* error);
  static bool IsPostgresUrl(const std::string& location);

  virtual ~ListStore() = default;
  ListStore(const ListStore&) = delete;
  ListStore& operator=(const ListStore&) = delete;

  virtual CommunityMeta Meta() = 0;
  CachedBodyPtr MetaReplyBody();
  CachedBodyPtr CatalogueReplyBody();

  // `found` tells whether a list has the id; false is returned only when the database fails.
  virtual bool GetList(int64_t id, CommunityList* list, bool* found, std::string* error) = 0;
  // Stores all lists or none; gives each its new id. The lists must have been checked.
  virtual bool AddLists(std::vector<CommunityList>* lists, std::string* error) = 0;
  // `removed` tells whether a list had the id.
  virtual bool RemoveList(int64_t id, bool* removed, std::string* error) = 0;
  virtual int64_t ListCount() = 0;
  // The schema version the migrations brought the database to.
  virtual int SchemaVersion() = 0;

 protected:
  explicit ListStore(std::chrono::milliseconds pollInterval) : pollInterval_(pollInterval) {}

  // Changes whenever any process commits a change to the lists or the metadata; -1 when it
  // cannot be read (the caches are then rebuilt).
  virtual int64_t ChangeCounter() = 0;
  // The catalogue's records, in id order.
  virtual bool ReadCatalogue(std::vector<CommunityList>* lists) = 0;
  // Stores the metadata and the lists in one transaction unless the database has metadata.
  virtual bool SeedIfEmpty(const CommunityMeta& meta, std::vector<CommunityList>* lists,
                           std::string* error) = 0;

  // The metadata as stored rows: (kind, position, name), and back.
  struct MetaRow {
    const char* kind;
    size_t position;
    const std::string* name;
  };
  static std::vector<MetaRow> MetaRows(const CommunityMeta& meta);
  static void AddMetaRow(CommunityMeta* meta, std::string_view kind, std::string name);

  // Reads and checks the seed file, then seeds an empty database.
  bool Seed(const std::string& seedPath, std::string* error);
  // After a change made through this store: the next reply is rebuilt without waiting.
  void ChangedHere();

 private:
  void RefreshLocked();

  const std::chrono::milliseconds pollInterval_;
  std::mutex cacheMutex_;
  bool changedHere_ = true;
  int64_t cachedCounter_ = -1;
  std::chrono::steady_clock::time_point checkedAt_{};
  CachedBodyPtr metaBody_;
  CachedBodyPtr catalogueBody_;
};

}  // namespace hg::server
