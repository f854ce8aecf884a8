// PostgreSQL access through libpq with bound parameters only (PQexecParams, text format).
#include "PostgresListStore.h"

#include <libpq-fe.h>

#include <charconv>

namespace hg::server {

namespace {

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

  bool Ok() const {
    const ExecStatusType status = PQresultStatus(result_);
    // Statements without rows report the first status; queries and INSERT ... RETURNING report the
    // second, even with zero rows.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  int Rows() const { return PQntuples(result_); }
  // The view points into the result's memory, so it must be copied before this object is
  // destroyed.
  std::string_view Text(int row, int column) const {
    return std::string_view(PQgetvalue(result_, row, column),
                            static_cast<size_t>(PQgetlength(result_, row, column)));
  }
  // Results arrive as text, so "42" is parsed to 42; text that does not parse gives 0.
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

// Runs `sql` with text parameters bound by position ($1, $2, ...).
PGresult* Run(PGconn* connection, const char* sql, const std::vector<std::string>& params = {}) {
  // These pointers borrow from `params`, which must stay alive and unchanged until the call
  // returns.
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& param : params) {
    values.push_back(param.c_str());
    lengths.push_back(static_cast<int>(param.size()));
  }
  // No parameter types are given, so the server infers them from the statement: an id sent as text
  // still compares as BIGINT. The final 0 asks for text results. The caller must clear what is
  // returned.
  return PQexecParams(connection, sql, static_cast<int>(params.size()), nullptr, values.data(),
                      lengths.data(), nullptr, 0);
}

// libpq keeps only the message of the latest operation, so this must be called before a Rollback
// or another command. The trailing newline is cut so that callers can add their own.
std::string DatabaseError(PGconn* connection, const char* what) {
  std::string message = PQerrorMessage(connection);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return std::string(what) + ": " + message;
}

// For statements whose rows do not matter. `error` is written only on failure, so calls can be
// chained with || and the first failure leaves its message.
bool Exec(PGconn* connection, const char* sql, std::string* error, const char* what) {
  Result result(Run(connection, sql));
  if (result.Ok()) return true;
  *error = DatabaseError(connection, what);
  return false;
}

void Rollback(PGconn* connection) {
  // After a failed statement the server refuses further commands until the transaction ends, which
  // would block later users of this shared connection. If BEGIN itself failed, the server merely
  // warns. The result is ignored because the caller has already failed or has nothing to keep.
  PQclear(PQexec(connection, "ROLLBACK"));
}

}  // namespace

PostgresListStore::PostgresListStore(PGconn* connection)
    : ListStore(kPollInterval), connection_(connection) {}

std::unique_ptr<ListStore> PostgresListStore::Connect(const std::string& url, std::string* error) {
  PGconn* connection = PQconnectdb(url.c_str());
  if (!connection || PQstatus(connection) != CONNECTION_OK) {
    *error = connection ? DatabaseError(connection, "cannot connect to PostgreSQL")
                        : "cannot connect to PostgreSQL: out of memory";
    // Needed after a failed connect too, since libpq still allocates the object; null is accepted.
    // The error text is built first because it lives in the connection.
    PQfinish(connection);
    return nullptr;
  }
  // From here the store owns the connection, so a failed migration closes it through the
  // destructor.
  std::unique_ptr<PostgresListStore> store(new PostgresListStore(connection));
  std::lock_guard lock(store->mutex_);
  // Notices (such as "relation exists") are not errors; keep them out of the log.
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  if (!store->MigrateLocked(error)) return nullptr;
  return store;
}

PostgresListStore::~PostgresListStore() {
  PQfinish(connection_);
}

bool PostgresListStore::ReadyLocked(std::string* error) {
  // PQstatus gives the last known state and sends nothing. A dropped connection is thus noticed
  // when a command fails, and the next call resets it here.
  if (PQstatus(connection_) == CONNECTION_OK) return true;
  PQreset(connection_);
  if (PQstatus(connection_) == CONNECTION_OK) return true;
  *error = DatabaseError(connection_, "lost the connection to PostgreSQL");
  return false;
}

bool PostgresListStore::MigrateLocked(std::string* error) {
  // Under the lock too: concurrent CREATE TABLE IF NOT EXISTS can still collide.
  if (!Exec(connection_, "BEGIN", error, "cannot migrate the schema") ||
      !Exec(connection_, kMigrationLock, error, "cannot lock the schema") ||
      !Exec(connection_,
            "CREATE TABLE IF NOT EXISTS schema_migrations ("
            "version INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
            error, "cannot create the schema table") ||
      !Exec(connection_, "COMMIT", error, "cannot create the schema table")) {
    Rollback(connection_);
    return false;
  }
  // One transaction per step: if version 2 fails, version 1 stays recorded and the next start
  // resumes at 2.
  for (const Migration& migration : kMigrations) {
    if (!Exec(connection_, "BEGIN", error, "cannot migrate the schema") ||
        !Exec(connection_, kMigrationLock, error, "cannot lock the schema")) {
      Rollback(connection_);
      return false;
    }
    // Must be read after taking the lock: an instance that waited then sees the row the other one
    // committed and skips the step.
    Result applied(Run(connection_, "SELECT 1 FROM schema_migrations WHERE version = $1",
                       {std::to_string(migration.version)}));
    if (!applied.Ok()) {
      *error = DatabaseError(connection_, "cannot read the schema version");
      Rollback(connection_);
      return false;
    }
    if (applied.Rows() > 0) {
      // Nothing was changed; ending the transaction releases the advisory lock.
      Rollback(connection_);
      continue;
    }
    // A migration's text is several statements: PQexec runs them in the open transaction.
    Result step(PQexec(connection_, migration.sql));
    Result record(Run(connection_, "INSERT INTO schema_migrations (version) VALUES ($1)",
                      {std::to_string(migration.version)}));
    if (!step.Ok() || !record.Ok() ||
        !Exec(connection_, "COMMIT", error, "cannot commit the schema")) {
      *error = "schema migration " + std::to_string(migration.version) + ": " +
               DatabaseError(connection_, "failed");
      Rollback(connection_);
      return false;
    }
  }
  return true;
}

// Gives 0 when the version cannot be read, as for a database with no recorded migration.
int PostgresListStore::SchemaVersion() {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!ReadyLocked(&error)) return 0;
  Result result(Run(connection_, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
  return result.Ok() && result.Rows() == 1 ? static_cast<int>(result.Int(0, 0)) : 0;
}

int64_t PostgresListStore::ChangeCounter() {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!ReadyLocked(&error)) return -1;
  Result result(Run(connection_, "SELECT counter FROM store_changes WHERE id = 1"));
  // The counter starts at 0 and is only incremented, so -1 cannot be mistaken for a stored value.
  return result.Ok() && result.Rows() == 1 ? result.Int(0, 0) : -1;
}

CommunityMeta PostgresListStore::ReadMetaLocked() {
  CommunityMeta meta;
  // Ordering by position restores each kind's names in the order in which they were stored.
  Result result(Run(connection_, "SELECT kind, name FROM meta ORDER BY kind, position"));
  if (!result.Ok()) return meta;
  for (int row = 0; row < result.Rows(); ++row) {
    AddMetaRow(&meta, result.Text(row, 0), std::string(result.Text(row, 1)));
  }
  return meta;
}

CommunityMeta PostgresListStore::Meta() {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!ReadyLocked(&error)) return {};
  return ReadMetaLocked();
}

// Rows written before a failure are left for the caller's rollback. The primary key rejects a
// second row with the same kind and position.
bool PostgresListStore::WriteMetaLocked(const CommunityMeta& meta, std::string* error) {
  for (const MetaRow& row : MetaRows(meta)) {
    Result insert(Run(connection_, "INSERT INTO meta (kind, position, name) VALUES ($1, $2, $3)",
                      {row.kind, std::to_string(row.position), *row.name}));
    if (!insert.Ok()) {
      *error = DatabaseError(connection_, "cannot store the metadata");
      return false;
    }
  }
  return true;
}

// Ids are filled in as the rows go in, so they count only once the caller has committed. If the
// third of three lists fails, the first two already carry ids of rows that are rolled back; the
// sequence does not reuse those numbers.
bool PostgresListStore::AddListsLocked(std::vector<CommunityList>* lists, std::string* error) {
  for (CommunityList& list : *lists) {
    Result insert(Run(connection_,
                      "INSERT INTO lists (listname, authname, difficulty, category, language, "
                      "wordlist) VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                      {list.listname, list.authname, list.difficulty, list.category, list.language,
                       list.wordlist}));
    if (!insert.Ok() || insert.Rows() != 1) {
      *error = DatabaseError(connection_, "cannot store the list");
      return false;
    }
    list.id = insert.Int(0, 0);
  }
  return true;
}

bool PostgresListStore::SeedIfEmpty(const CommunityMeta& meta, std::vector<CommunityList>* lists,
                                    std::string* error) {
  std::lock_guard lock(mutex_);
  if (!ReadyLocked(error)) return false;
  // The migrations' lock also keeps two instances from seeding the same empty database.
  if (!Exec(connection_, "BEGIN", error, "cannot seed the lists") ||
      !Exec(connection_, kMigrationLock, error, "cannot lock the lists")) {
    Rollback(connection_);
    return false;
  }
  // A stored language marks the database as seeded. An instance that waited for the lock finds the
  // other's metadata here and returns success, leaving its own lists without ids.
  if (!ReadMetaLocked().languages.empty()) {
    Rollback(connection_);
    return true;
  }
  // The counter is bumped with the seed, so instances already running see a change and rebuild
  // their replies.
  if (!WriteMetaLocked(meta, error) || !AddListsLocked(lists, error) ||
      !Exec(connection_, kBumpCounter, error, "cannot count the change") ||
      !Exec(connection_, "COMMIT", error, "cannot seed the lists")) {
    Rollback(connection_);
    return false;
  }
  return true;
}

// Leaves authname and wordlist unset, which keeps the query small; GetList reads the full record.
bool PostgresListStore::ReadCatalogue(std::vector<CommunityList>* lists) {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!ReadyLocked(&error)) return false;
  Result result(Run(connection_,
                    "SELECT id, listname, difficulty, category, language FROM lists ORDER BY id"));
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

// On failure `found` is not written, so it may be read only after true is returned. The id is the
// primary key, so there is one row or none.
bool PostgresListStore::GetList(int64_t id, CommunityList* list, bool* found, std::string* error) {
  std::lock_guard lock(mutex_);
  if (!ReadyLocked(error)) return false;
  Result result(Run(connection_,
                    "SELECT listname, authname, difficulty, category, language, wordlist "
                    "FROM lists WHERE id = $1",
                    {std::to_string(id)}));
  if (!result.Ok()) {
    *error = DatabaseError(connection_, "cannot read the list");
    return false;
  }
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
    std::lock_guard lock(mutex_);
    if (!ReadyLocked(error)) return false;
    // The || chain runs in order and stops at the first failure, whose message stays in `error`.
    // Committing last makes the lists and the counter step visible together.
    if (!Exec(connection_, "BEGIN", error, "cannot store the lists") ||
        !AddListsLocked(lists, error) ||
        !Exec(connection_, kBumpCounter, error, "cannot count the change") ||
        !Exec(connection_, "COMMIT", error, "cannot store the lists")) {
      Rollback(connection_);
      return false;
    }
  }
  // Called after the block has released mutex_, so no database lock is held while the base class
  // updates its cache state. Skipped on failure, as nothing changed.
  ChangedHere();
  return true;
}

bool PostgresListStore::RemoveList(int64_t id, bool* removed, std::string* error) {
  {
    std::lock_guard lock(mutex_);
    if (!ReadyLocked(error)) return false;
    // No rollback is needed here, because no transaction was opened.
    if (!Exec(connection_, "BEGIN", error, "cannot remove the list")) return false;
    Result remove(Run(connection_, "DELETE FROM lists WHERE id = $1", {std::to_string(id)}));
    if (!remove.Ok()) {
      *error = DatabaseError(connection_, "cannot remove the list");
      Rollback(connection_);
      return false;
    }
    *removed = std::string_view(remove.Affected()) != "0";
    // An unknown id leaves the counter alone, so no instance rebuilds its replies for nothing, but
    // the transaction must still be ended. `removed` counts only when the function returns true,
    // since the commit can fail after it is set.
    if ((*removed && !Exec(connection_, kBumpCounter, error, "cannot count the change")) ||
        !Exec(connection_, "COMMIT", error, "cannot remove the list")) {
      Rollback(connection_);
      return false;
    }
  }
  if (*removed) ChangedHere();
  return true;
}

// Gives 0 on a database failure too, so 0 does not prove that the table is empty.
int64_t PostgresListStore::ListCount() {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!ReadyLocked(&error)) return 0;
  Result result(Run(connection_, "SELECT COUNT(*) FROM lists"));
  return result.Ok() && result.Rows() == 1 ? result.Int(0, 0) : 0;
}

}  // namespace hg::server
