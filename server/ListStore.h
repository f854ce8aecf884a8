// The community lists and the service's metadata behind one interface, with two stores: an
// SQLite file (the embedded default) and a PostgreSQL database that several server instances
// share. Each store creates and migrates its schema on open and fills an empty one from the seed
// file once.
//
// Replies that every client asks for (metadata, catalogue) are served from an immutable snapshot
// behind an atomic pointer: a request only loads the pointer, never waits for the database or a
// lock. Refresh (a refresher thread, or the writer after its own change) reads the change counter
// and, when it moved, builds a new snapshot beside the current one and swaps it in; when the
// database fails, the last good snapshot stays and the failure is counted.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CachedBody.h"
#include "CommunityList.h"
#include "Log.h"

namespace hg::server {

struct CatalogueSnapshot {
  CachedBodyPtr meta;
  CachedBodyPtr catalogue;
  size_t lists = 0;
  std::chrono::system_clock::time_point builtAt;
};
using SnapshotPtr = std::shared_ptr<const CatalogueSnapshot>;

// Longest waits for the database: to connect, and for one statement's answer.
struct StoreTimeouts {
  std::chrono::milliseconds connect{2000};
  std::chrono::milliseconds statement{2000};
};

class ListStore {
 public:
  // `location` is an SQLite file path or a "postgresql://" (or "postgres://") URL. `seedPath`
  // may be empty: an empty database then stays empty. Fails (with `error` naming the file) when
  // the database cannot be read whole, so a damaged file never serves part of its lists.
  static std::unique_ptr<ListStore> Open(const std::string& location, const std::string& seedPath,
                                         std::string* error, const StoreTimeouts& timeouts = {});
  static bool IsPostgresUrl(const std::string& location);

  virtual ~ListStore() = default;
  ListStore(const ListStore&) = delete;
  ListStore& operator=(const ListStore&) = delete;

  // "sqlite" or "postgresql".
  virtual const char* Kind() const = 0;

  // The current snapshot; null until one was read. Never blocks.
  SnapshotPtr Snapshot() const { return snapshot_.load(); }
  CachedBodyPtr MetaReplyBody() const;
  CachedBodyPtr CatalogueReplyBody() const;
  // Reads the change counter and, when it moved (or this store changed), a new snapshot.
  // False when the database failed; the last snapshot then stays.
  bool Refresh(std::string* error);
  // How often another process's change is looked for.
  std::chrono::milliseconds PollInterval() const { return pollInterval_; }

  // What the operator's endpoints tell: when the database last answered, and how often it failed.
  std::chrono::steady_clock::time_point LastAnswer() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(lastAnswer_.load()));
  }
  int64_t Errors() const { return errors_.load(); }
  // Refreshes that failed while an older snapshot was kept and served.
  int64_t KeptSnapshots() const { return keptSnapshots_.load(); }
  void NoteAnswer();
  // Counts a failure and logs it, once per `cause` per 10 s with the count since.
  void ReportError(const std::string& cause, const std::string& message);

  bool ReadMeta(CommunityMeta* meta, std::string* error);
  CommunityMeta Meta();  // empty when it cannot be read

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

  // Changes whenever any process commits a change to the lists or the metadata.
  virtual bool ReadChangeCounter(int64_t* counter, std::string* error) = 0;
  virtual bool ReadMetaRows(CommunityMeta* meta, std::string* error) = 0;
  // The catalogue's records, in id order.
  virtual bool ReadCatalogue(std::vector<CommunityList>* lists, std::string* error) = 0;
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
  // After a change made through this store: the snapshot is rebuilt now, by the writer.
  void ChangedHere();

 private:
  const std::chrono::milliseconds pollInterval_;
  std::atomic<SnapshotPtr> snapshot_;
  // Refreshes one at a time; never taken on the request path.
  std::mutex refreshMutex_;
  std::atomic<bool> changedHere_{true};
  int64_t counter_ = -1;
  std::atomic<std::chrono::steady_clock::rep> lastAnswer_{0};
  std::atomic<int64_t> errors_{0};
  std::atomic<int64_t> keptSnapshots_{0};
  ThrottledLog errorLog_;
};

}  // namespace hg::server
