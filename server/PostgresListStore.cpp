// PostgreSQL access through libpq's non-blocking interface with bound parameters only
// (PQsendQueryParams, text format), each wait bounded by poll().
#include "PostgresListStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <charconv>

namespace hg::server {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the lists and metadata in PostgreSQL over one libpq connection, whose use mutex_
// serializes. Connect opens it and migrates the schema before it hands out the store. Later calls
// take the mutex, let ReadyLocked revive a dropped connection, and then run their SQL. Functions
// whose names end in Locked expect the caller to hold the mutex; those that write metadata or
// lists also expect an open transaction. AddLists and RemoveList commit data and counter together,
// then tell the base class through ChangedHere.
constexpr std::chrono::milliseconds kPollInterval{500};

// Each step brings the schema from the version before it to its own, in one transaction with
// its record in schema_migrations. Instances starting together take turns through an advisory
// lock, so each step runs once.
struct Migration {
  int version;
  const char* sql;
};

// Applied in array order, so versions must ascend. A version already recorded is skipped: a
// database at version 1 runs only the second entry. Editing an entry therefore does not reach
// databases that have it; a schema change needs a new entry at the end.
constexpr Migration kMigrations[] = {
    {1, R"sql(
CREATE TABLE lists (
  id BIGSERIAL PRIMARY KEY,
  listname TEXT NOT NULL,
  authname TEXT NOT NULL,
  difficulty TEXT NOT NULL,
  category TEXT NOT NULL,
  language TEXT NOT NULL,
  wordlist TEXT NOT NULL
);
CREATE TABLE meta (
  kind TEXT NOT NULL,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (kind, position)
);
)sql"},
    {2, R"sql(
CREATE TABLE store_changes (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  counter BIGINT NOT NULL
);
INSERT INTO store_changes (id, counter) VALUES (1, 0);
)sql"},
};

// The lock key of the migrations: any number the other users of the database do not use.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(727100412)";
// The update locks the single row until its transaction ends, so concurrent writers take turns and
// no step is lost: two changes from 7 give 9. A rollback undoes the step with the data.
constexpr const char* kBumpCounter = "UPDATE store_changes SET counter = counter + 1 WHERE id = 1";

// Clears on every path out of a function.
class Result {
 public:
  // Takes ownership of the result; copying is deleted because two owners would clear it twice. A
  // null result is accepted: libpq reports it as a fatal error and clears it as a no-op.
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  bool Ok() const { return result_ != nullptr; }
  int Rows() const { return PQntuples(result_); }
  std::string_view Text(int row, int column) const {
    return std::string_view(PQgetvalue(result_, row, column),
                            static_cast<size_t>(PQgetlength(result_, row, column)));
  }
  int64_t Int(int row, int column) const {
    int64_t value = 0;
    const std::string_view text = Text(row, column);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  const char* Affected() const { return PQcmdTuples(result_); }

 private:
  PGresult* result_;
};

std::string DatabaseError(PGconn* connection, const char* what) {
  std::string message = connection ? PQerrorMessage(connection) : "no connection";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return std::string(what) + ": " + message;
}

// Waits until the connection's socket is ready (reading or writing); false when the deadline
// passed first.
bool WaitSocket(PGconn* connection, bool forWrite, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd item{PQsocket(connection), static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    const int ready = poll(&item, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

std::string Seconds(std::chrono::milliseconds time) {
  const int64_t tenths = time.count() / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") +
         " s";
}

}  // namespace

class PostgresListStore::Lock {
 public:
  Lock(PostgresListStore* store, std::string* error) : lock_(store->mutex_, std::defer_lock) {
    if (!lock_.try_lock_for(store->timeouts_.statement)) {
      *error = "PostgreSQL is still busy with an earlier request";
    }
  }
  bool Held() const { return lock_.owns_lock(); }

 private:
  std::unique_lock<std::timed_mutex> lock_;
};

PostgresListStore::PostgresListStore(std::string url, const StoreTimeouts& timeouts)
    : ListStore(kPollInterval), url_(std::move(url)), timeouts_(timeouts) {}

std::unique_ptr<ListStore> PostgresListStore::Connect(const std::string& url,
                                                      const StoreTimeouts& timeouts,
                                                      std::string* error) {
  std::unique_ptr<PostgresListStore> store(new PostgresListStore(url, timeouts));
  Lock lock(store.get(), error);
  if (!lock.Held()) return nullptr;
  if (!store->ReadyLocked(error) || !store->MigrateLocked(error)) return nullptr;
  return store;
}

PostgresListStore::~PostgresListStore() {
  DropLocked();
}

void PostgresListStore::DropLocked() {
  if (connection_) PQfinish(connection_);
  connection_ = nullptr;
}

bool PostgresListStore::ReadyLocked(std::string* error) {
  if (connection_ && PQstatus(connection_) == CONNECTION_OK) return true;
  DropLocked();
  const Clock::time_point deadline = Clock::now() + timeouts_.connect;
  PGconn* connection = PQconnectStart(url_.c_str());
  if (!connection) {
    *error = "cannot connect to PostgreSQL: out of memory";
    return false;
  }
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  while (PQstatus(connection) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
         status != PGRES_POLLING_FAILED) {
    if (!WaitSocket(connection, status == PGRES_POLLING_WRITING, deadline)) {
      *error = "cannot connect to PostgreSQL: no answer within " + Seconds(timeouts_.connect);
      PQfinish(connection);
      return false;
    }
    status = PQconnectPoll(connection);
  }
  if (PQstatus(connection) != CONNECTION_OK) {
    *error = DatabaseError(connection, "cannot connect to PostgreSQL");
    PQfinish(connection);
    return false;
  }
  PQsetnonblocking(connection, 1);
  // Notices (such as "relation exists") are not errors; keep them out of the log.
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  connection_ = connection;
  return true;
}

PGresult* PostgresListStore::RunLocked(const char* sql, const std::vector<std::string>& params,
                                       const char* what, std::string* error, bool script) {
  if (!ReadyLocked(error)) return nullptr;
  const Clock::time_point deadline = Clock::now() + timeouts_.statement;
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& param : params) {
    values.push_back(param.c_str());
    lengths.push_back(static_cast<int>(param.size()));
  }
  const int sent = script ? PQsendQuery(connection_, sql)
                          : PQsendQueryParams(connection_, sql, static_cast<int>(params.size()),
                                              nullptr, values.data(), lengths.data(), nullptr, 0);
  if (!sent) {
    *error = DatabaseError(connection_, what);
    DropLocked();
    return nullptr;
  }
  const auto timedOut = [&] {
    *error =
        std::string(what) + ": PostgreSQL did not answer within " + Seconds(timeouts_.statement);
    // The connection is mid-statement: only a new one can be trusted.
    DropLocked();
    return nullptr;
  };
  for (int flushed = PQflush(connection_); flushed != 0; flushed = PQflush(connection_)) {
    if (flushed < 0) {
      *error = DatabaseError(connection_, what);
      DropLocked();
      return nullptr;
    }
    if (!WaitSocket(connection_, true, deadline)) return timedOut();
  }
  // Several statements give several results: keep the first failure, else the last one.
  PGresult* kept = nullptr;
  bool failed = false;
  for (;;) {
    while (PQisBusy(connection_)) {
      if (!WaitSocket(connection_, false, deadline)) {
        PQclear(kept);
        return timedOut();
      }
      if (!PQconsumeInput(connection_)) {
        *error = DatabaseError(connection_, what);
        PQclear(kept);
        DropLocked();
        return nullptr;
      }
    }
    PGresult* result = PQgetResult(connection_);
    if (!result) break;
    const ExecStatusType status = PQresultStatus(result);
    if (failed || status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      PQclear(failed ? result : kept);
      if (!failed) kept = result;
      continue;
    }
    failed = true;
    std::string message = PQresultErrorMessage(result);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    *error = std::string(what) + ": " + message;
    PQclear(result);
    PQclear(kept);
    kept = nullptr;
  }
  if (failed) return nullptr;
  if (!kept) *error = std::string(what) + ": no result";
  return kept;
}

bool PostgresListStore::ExecLocked(const char* sql, const char* what, std::string* error) {
  Result result(RunLocked(sql, {}, what, error));
  return result.Ok();
}

void PostgresListStore::RollbackLocked() {
  if (!connection_) return;
  std::string ignored;
  Result result(RunLocked("ROLLBACK", {}, "cannot roll back", &ignored));
}

bool PostgresListStore::MigrateLocked(std::string* error) {
  // Under the lock too: concurrent CREATE TABLE IF NOT EXISTS can still collide.
  if (!ExecLocked("BEGIN", "cannot migrate the schema", error) ||
      !ExecLocked(kMigrationLock, "cannot lock the schema", error) ||
      !ExecLocked("CREATE TABLE IF NOT EXISTS schema_migrations ("
                  "version INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
                  "cannot create the schema table", error) ||
      !ExecLocked("COMMIT", "cannot create the schema table", error)) {
    RollbackLocked();
    return false;
  }
  for (const Migration& migration : kMigrations) {
    if (!ExecLocked("BEGIN", "cannot migrate the schema", error) ||
        !ExecLocked(kMigrationLock, "cannot lock the schema", error)) {
      RollbackLocked();
      return false;
    }
    Result applied(RunLocked("SELECT 1 FROM schema_migrations WHERE version = $1",
                             {std::to_string(migration.version)}, "cannot read the schema version",
                             error));
    if (!applied.Ok()) {
      RollbackLocked();
      return false;
    }
    if (applied.Rows() > 0) {
      RollbackLocked();
      continue;
    }
    // A migration's text is several statements: they run in the open transaction.
    const std::string step = "schema migration " + std::to_string(migration.version);
    Result ran(RunLocked(migration.sql, {}, step.c_str(), error, true));
    if (!ran.Ok()) {
      RollbackLocked();
      return false;
    }
    Result record(RunLocked("INSERT INTO schema_migrations (version) VALUES ($1)",
                            {std::to_string(migration.version)}, step.c_str(), error));
    if (!record.Ok() || !ExecLocked("COMMIT", "cannot commit the schema", error)) {
      RollbackLocked();
      return false;
    }
  }
  return true;
}

int PostgresListStore::SchemaVersion() {
  std::string error;
  Lock lock(this, &error);
  if (!lock.Held()) return 0;
  Result result(RunLocked("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {},
                          "cannot read the schema version", &error));
  return result.Ok() && result.Rows() == 1 ? static_cast<int>(result.Int(0, 0)) : 0;
}

bool PostgresListStore::ReadChangeCounter(int64_t* counter, std::string* error) {
  Lock lock(this, error);
  if (!lock.Held()) return false;
  Result result(RunLocked("SELECT counter FROM store_changes WHERE id = 1", {},
                          "cannot read the change counter", error));
  if (!result.Ok()) return false;
  if (result.Rows() != 1) {
    *error = "cannot read the change counter: no row";
    return false;
  }
  *counter = result.Int(0, 0);
  return true;
}

bool PostgresListStore::ReadMetaLocked(CommunityMeta* meta, std::string* error) {
  Result result(RunLocked("SELECT kind, name FROM meta ORDER BY kind, position", {},
                          "cannot read the metadata", error));
  if (!result.Ok()) return false;
  for (int row = 0; row < result.Rows(); ++row) {
    AddMetaRow(meta, result.Text(row, 0), std::string(result.Text(row, 1)));
  }
  return true;
}

bool PostgresListStore::ReadMetaRows(CommunityMeta* meta, std::string* error) {
  Lock lock(this, error);
  return lock.Held() && ReadMetaLocked(meta, error);
}

bool PostgresListStore::WriteMetaLocked(const CommunityMeta& meta, std::string* error) {
  for (const MetaRow& row : MetaRows(meta)) {
    Result insert(RunLocked("INSERT INTO meta (kind, position, name) VALUES ($1, $2, $3)",
                            {row.kind, std::to_string(row.position), *row.name},
                            "cannot store the metadata", error));
    if (!insert.Ok()) return false;
  }
  return true;
}

bool PostgresListStore::AddListsLocked(std::vector<CommunityList>* lists, std::string* error) {
  for (CommunityList& list : *lists) {
    Result insert(
        RunLocked("INSERT INTO lists (listname, authname, difficulty, category, "
                  "language, wordlist) VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                  {list.listname, list.authname, list.difficulty, list.category, list.language,
                   list.wordlist},
                  "cannot store the list", error));
    if (!insert.Ok()) return false;
    if (insert.Rows() != 1) {
      *error = "cannot store the list: no id";
      return false;
    }
    list.id = insert.Int(0, 0);
  }
  return true;
}

bool PostgresListStore::SeedIfEmpty(const CommunityMeta& meta, std::vector<CommunityList>* lists,
                                    std::string* error) {
  Lock lock(this, error);
  if (!lock.Held()) return false;
  // The migrations' lock also keeps two instances from seeding the same empty database.
  if (!ExecLocked("BEGIN", "cannot seed the lists", error) ||
      !ExecLocked(kMigrationLock, "cannot lock the lists", error)) {
    RollbackLocked();
    return false;
  }
  CommunityMeta present;
  if (!ReadMetaLocked(&present, error)) {
    RollbackLocked();
    return false;
  }
  if (!present.languages.empty()) {
    RollbackLocked();
    return true;
  }
  if (!WriteMetaLocked(meta, error) || !AddListsLocked(lists, error) ||
      !ExecLocked(kBumpCounter, "cannot count the change", error) ||
      !ExecLocked("COMMIT", "cannot seed the lists", error)) {
    RollbackLocked();
    return false;
  }
  return true;
}

bool PostgresListStore::ReadCatalogue(std::vector<CommunityList>* lists, std::string* error) {
  Lock lock(this, error);
  if (!lock.Held()) return false;
  Result result(
      RunLocked("SELECT id, listname, difficulty, category, language FROM lists ORDER BY id", {},
                "cannot read the catalogue", error));
  if (!result.Ok()) return false;
  lists->reserve(static_cast<size_t>(result.Rows()));
  for (int row = 0; row < result.Rows(); ++row) {
    CommunityList list;
    list.id = result.Int(row, 0);
    list.listname = result.Text(row, 1);
    list.difficulty = result.Text(row, 2);
    list.category = result.Text(row, 3);
    list.language = result.Text(row, 4);
    lists->push_back(std::move(list));
  }
  return true;
}

bool PostgresListStore::GetList(int64_t id, CommunityList* list, bool* found, std::string* error) {
  Lock lock(this, error);
  if (!lock.Held()) return false;
  Result result(
      RunLocked("SELECT listname, authname, difficulty, category, language, wordlist "
                "FROM lists WHERE id = $1",
                {std::to_string(id)}, "cannot read the list", error));
  if (!result.Ok()) return false;
  *found = result.Rows() == 1;
  if (!*found) return true;
  list->id = id;
  list->listname = result.Text(0, 0);
  list->authname = result.Text(0, 1);
  list->difficulty = result.Text(0, 2);
  list->category = result.Text(0, 3);
  list->language = result.Text(0, 4);
  list->wordlist = result.Text(0, 5);
  return true;
}

bool PostgresListStore::AddLists(std::vector<CommunityList>* lists, std::string* error) {
  {
    Lock lock(this, error);
    if (!lock.Held()) return false;
    if (!ExecLocked("BEGIN", "cannot store the lists", error) || !AddListsLocked(lists, error) ||
        !ExecLocked(kBumpCounter, "cannot count the change", error) ||
        !ExecLocked("COMMIT", "cannot store the lists", error)) {
      RollbackLocked();
      return false;
    }
  }
  ChangedHere();
  return true;
}

bool PostgresListStore::RemoveList(int64_t id, bool* removed, std::string* error) {
  {
    Lock lock(this, error);
    if (!lock.Held()) return false;
    if (!ExecLocked("BEGIN", "cannot remove the list", error)) return false;
    Result remove(RunLocked("DELETE FROM lists WHERE id = $1", {std::to_string(id)},
                            "cannot remove the list", error));
    if (!remove.Ok()) {
      RollbackLocked();
      return false;
    }
    *removed = std::string_view(remove.Affected()) != "0";
    if ((*removed && !ExecLocked(kBumpCounter, "cannot count the change", error)) ||
        !ExecLocked("COMMIT", "cannot remove the list", error)) {
      RollbackLocked();
      return false;
    }
  }
  if (*removed) ChangedHere();
  return true;
}

int64_t PostgresListStore::ListCount() {
  std::string error;
  Lock lock(this, &error);
  if (!lock.Held()) return 0;
  Result result(RunLocked("SELECT COUNT(*) FROM lists", {}, "cannot count the lists", &error));
  return result.Ok() && result.Rows() == 1 ? result.Int(0, 0) : 0;
}

}  // namespace hg::server
