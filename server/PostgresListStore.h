// The list store in a PostgreSQL database (libpq) that several hushgrove-server instances share.
// Every change bumps a counter in the same transaction; each instance reads the counter at most
// every half second, so a change made anywhere is served everywhere within a second or so.
// Every call waits at most its time-out, however the database behaves (stopped, unreachable,
// paused): libpq is driven through its non-blocking interface, and a connection that missed a
// time-out is dropped and made again on the next call.
#pragma once

#include <mutex>

#include "ListStore.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace hg::server {

class PostgresListStore : public ListStore {
 public:
  // `url` is a libpq connection URL; it is never logged, since it may hold a password.
  static std::unique_ptr<ListStore> Connect(const std::string& url, const StoreTimeouts& timeouts,
                                            std::string* error);
  ~PostgresListStore() override;

  const char* Kind() const override { return "postgresql"; }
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
  PostgresListStore(std::string url, const StoreTimeouts& timeouts);

  // Holds the connection for one call; false (with `error`) when an earlier call still holds it
  // past a statement's time-out.
  class Lock;
  // Connects (again) when there is no good connection.
  bool ReadyLocked(std::string* error);
  // One statement (or, without params and with `script`, several) within the time-out; null on
  // failure, with `error` telling `what` failed. A time-out drops the connection.
  PGresult* RunLocked(const char* sql, const std::vector<std::string>& params, const char* what,
                      std::string* error, bool script = false);
  bool ExecLocked(const char* sql, const char* what, std::string* error);
  void RollbackLocked();
  bool MigrateLocked(std::string* error);
  bool AddListsLocked(std::vector<CommunityList>* lists, std::string* error);
  bool WriteMetaLocked(const CommunityMeta& meta, std::string* error);
  bool ReadMetaLocked(CommunityMeta* meta, std::string* error);
  void DropLocked();

  const std::string url_;
  const StoreTimeouts timeouts_;
  PGconn* connection_ = nullptr;
  std::timed_mutex mutex_;
};

}  // namespace hg::server
