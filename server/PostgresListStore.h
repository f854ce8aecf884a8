// The list store in a PostgreSQL database (libpq) that several hushgrove-server instances share.
// Every change bumps a counter in the same transaction; each instance reads the counter at most
// every half second, so a change made anywhere is served everywhere within a second or so.
#pragma once

#include "ListStore.h"

typedef struct pg_conn PGconn;

namespace hg::server {

class PostgresListStore : public ListStore {
 public:
  // `url` is a libpq connection URL; it is never logged, since it may hold a password.
  static std::unique_ptr<ListStore> Connect(const std::string& url, std::string* error);
  ~PostgresListStore() override;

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
  explicit PostgresListStore(PGconn* connection);

  // Reconnects once when the server dropped the connection (a restart, a fail-over).
  bool ReadyLocked(std::string* error);
  bool MigrateLocked(std::string* error);
  bool AddListsLocked(std::vector<CommunityList>* lists, std::string* error);
  bool WriteMetaLocked(const CommunityMeta& meta, std::string* error);
  CommunityMeta ReadMetaLocked();

  PGconn* connection_;
  std::mutex mutex_;
};

}  // namespace hg::server
