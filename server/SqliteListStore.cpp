// SQLite access with prepared statements and bound parameters only.
#include "SqliteListStore.h"

#include <algorithm>
#include <filesystem>

namespace hg::server {

namespace {

// Each step brings the schema from the version before it to its own; a database records the
// versions it has. Version 1 is the schema from before versions were recorded, so its statements
// leave such a database as it is.
struct Migration {
  // Recorded in schema_migrations once the step is applied, so it must be unique. Migrate runs the
  // steps in array order.
  int version;
  // May hold several statements, as sqlite3_exec runs them all. They run inside Migrate's
  // transaction, so they must not begin or commit one themselves.
  const char* sql;
};

// A schema change needs a new entry at the end: editing an old one does nothing for databases that
// have recorded its version. AUTOINCREMENT keeps the id of a removed list from being given to a
// later one.
constexpr Migration kMigrations[] = {
    {1, R"sql(
CREATE TABLE IF NOT EXISTS lists (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  listname TEXT NOT NULL,
  authname TEXT NOT NULL,
  difficulty TEXT NOT NULL,
  category TEXT NOT NULL,
  language TEXT NOT NULL,
  wordlist TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS meta (
  kind TEXT NOT NULL,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (kind, position)
) WITHOUT ROWID;
)sql"},
};

// Finalizes on every path out of a function.
class Statement {
 public:
  // If the SQL does not compile, SQLite leaves the pointer null, which is what ok() reports.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }
  // Parameter indexes start at 1, while the columns of Text start at 0. SQLITE_TRANSIENT makes
  // SQLite copy the text, so the caller's string need not outlive the call.
  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  void BindInt(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
  // The view points into SQLite's memory and ends with the next step or with the statement, so
  // callers copy what they keep. The length is asked for after the text, so it counts the bytes of
  // the text form. NULL reads as empty.
  std::string_view Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int length = sqlite3_column_bytes(statement_, column);
    return text ? std::string_view(text, static_cast<size_t>(length)) : std::string_view();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// How long opening (check, migration, seed) waits for another process holding the file.
constexpr int kOpeningWait = 30000;

}  // namespace

// The order is open, check for write access, check for damage, switch to WAL, migrate. A damaged
// file is thus refused before the schema is touched. Seeding is separate, in SeedIfEmpty.
std::unique_ptr<ListStore> SqliteListStore::OpenFile(const std::string& path,
                                                     const StoreTimeouts& timeouts,
                                                     std::string* error) {
  if (path.empty()) {
    // SQLite would open a private temporary database: lists that vanish on restart.
    *error = "no database file given (--db FILE or a postgresql:// URL)";
    return nullptr;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent to create. A failure here is ignored because opening the file
  // then fails and reports it.
  if (!parent.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
  }
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *error =
        "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // A failed open usually still returns a handle, which holds the error message and must be
    // closed. Closing a null one does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns `db`, and each early return closes it through the destructor.
  std::unique_ptr<SqliteListStore> store(new SqliteListStore(db, path));
  // WAL lets the "lists" command write while a running server reads; the busy time-out lets
  // either wait for the other's short transactions instead of failing.
  // Opening waits longer: instances started together queue behind the one that migrates and
  // seeds a new file, which takes seconds; requests later wait the statement time-out only.
  store->statementWait_ = static_cast<int>(timeouts.statement.count());
  // With a statement time-out of 2000 ms opening waits 30000 ms; one of 60000 ms is kept, as it is
  // already longer.
  sqlite3_busy_timeout(db, std::max(store->statementWait_, kOpeningWait));
  // ExecLocked and Migrate expect the mutex to be held. Declared after `store`, the lock is
  // released before a refused store, and its mutex, is destroyed.
  std::lock_guard lock(store->mutex_);
  // SQLite may fall back to read-only access when the file is write-protected, and the open still
  // succeeds. Asking here gives a clear message before the first write.
  if (sqlite3_db_readonly(db, "main") == 1) {
    *error = "cannot write the database " + path + ": it is read-only for this user";
    return nullptr;
  }
  // A damaged file could still answer part of its lists: check it whole before serving any.
  std::string verdict;
  int checked = SQLITE_ERROR;
  {
    // A sound file gives the single row "ok"; otherwise the first row describes a problem. The
    // block finalizes the statement before the journal mode is switched, which an unfinished read
    // could prevent.
    Statement check(db, "PRAGMA quick_check");
    if (check.ok()) checked = sqlite3_step(check.get());
    if (checked == SQLITE_ROW) verdict = check.Text(0);
  }
  if (checked == SQLITE_BUSY || checked == SQLITE_LOCKED) {
    // Held by another process for longer than the wait: in use, not damaged.
    *error = "the database " + path + " is busy (another process holds it): " + sqlite3_errmsg(db);
    return nullptr;
  }
  if (verdict != "ok") {
    *error = "the database " + path + " is damaged (" +
             (verdict.empty() ? std::string(sqlite3_errmsg(db)) : verdict) +
             "); restore it from a backup";
    return nullptr;
  }
  // The journal mode is set before Migrate because SQLite cannot switch to WAL inside a
  // transaction.
  if (!store->ExecLocked("PRAGMA journal_mode=WAL;", error) || !store->Migrate(error)) {
    return nullptr;
  }
  sqlite3_busy_timeout(db, store->statementWait_);
  return store;
}

// Statements are local to the methods that use them, so none is left to keep the connection open.
SqliteListStore::~SqliteListStore() {
  sqlite3_close(db_);
}

// Reads the connection's latest error, so it must be called before any further SQLite call, a
// ROLLBACK included, replaces that error.
std::string SqliteListStore::Failure(const char* what) const {
  return std::string(what) + " (" + path_ + "): " + sqlite3_errmsg(db_);
}

// The caller holds mutex_, as for each method ending in Locked; std::mutex is not recursive, so
// locking again here would deadlock. `error` is written only on failure.
bool SqliteListStore::ExecLocked(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = "database error (" + path_ + "): " + (message ? message : "unknown");
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool SqliteListStore::Migrate(std::string* error) {
  if (!ExecLocked("CREATE TABLE IF NOT EXISTS schema_migrations ("
                  "version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL);",
                  error)) {
    return false;
  }
  for (const Migration& migration : kMigrations) {
    // One transaction per step, taken before the check, so two processes opening a new file
    // together apply each step once.
    if (!ExecLocked("BEGIN IMMEDIATE;", error)) return false;
    Statement applied(db_, "SELECT 1 FROM schema_migrations WHERE version = ?");
    if (!applied.ok()) {
      *error = Failure("cannot read the schema version");
      // The rollback gets its own error text, so it cannot overwrite the reason for the failure.
      std::string ignored;
      ExecLocked("ROLLBACK;", &ignored);
      return false;
    }
    applied.BindInt(1, migration.version);
    // A row means this step was applied before, by an earlier start or by another process while
    // this one waited for the lock. The transaction has written nothing and is just closed.
    if (sqlite3_step(applied.get()) == SQLITE_ROW) {
      if (!ExecLocked("COMMIT;", error)) return false;
      continue;
    }
    Statement record(db_,
                     "INSERT INTO schema_migrations (version, applied_at) "
                     "VALUES (?, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))");
    record.BindInt(1, migration.version);
    // The schema change and its record share the transaction, so a failure of either undoes both
    // and the step is tried again at the next opening.
    if (!ExecLocked(migration.sql, error) || !record.ok() ||
        sqlite3_step(record.get()) != SQLITE_DONE) {
      if (error->empty()) *error = Failure("cannot record the schema version");
      *error = "schema migration " + std::to_string(migration.version) + ": " + *error;
      std::string ignored;
      ExecLocked("ROLLBACK;", &ignored);
      return false;
    }
    if (!ExecLocked("COMMIT;", error)) return false;
  }
  return true;
}

// MAX over an empty table still returns one row, holding NULL, which reads as 0. A failed query
// also gives 0.
int SqliteListStore::SchemaVersion() {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT MAX(version) FROM schema_migrations");
  if (!select.ok() || sqlite3_step(select.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int(select.get(), 0);
}

// Metadata and lists go in as one transaction, so another process sees both or neither. Returns
// true as well when the database was already seeded; `lists` then gets no ids.
bool SqliteListStore::SeedIfEmpty(const CommunityMeta& meta, std::vector<CommunityList>* lists,
                                  std::string* error) {
  std::lock_guard lock(mutex_);
  // Seeding is part of opening: it waits as long for another opener's seed.
  sqlite3_busy_timeout(db_, std::max(statementWait_, kOpeningWait));
  // Restores the statement time-out on every return. It is declared after the lock, so it runs
  // while the mutex is still held.
  struct WaitAgain {
    sqlite3* db;
    int wait;
    ~WaitAgain() { sqlite3_busy_timeout(db, wait); }
  } waitAgain{db_, statementWait_};
  // IMMEDIATE takes the write lock at once, so no other process can seed between the check below
  // and the inserts.
  if (!ExecLocked("BEGIN IMMEDIATE;", error)) return false;
  // Another process may have seeded while this one read the file.
  CommunityMeta present;
  if (!ReadMetaLocked(&present, error)) {
    std::string ignored;
    ExecLocked("ROLLBACK;", &ignored);
    return false;
  }
  // Stored languages mark a seeded database. Nothing has been written, so the rollback only gives
  // up the lock, and its result is the method's.
  if (!present.languages.empty()) return ExecLocked("ROLLBACK;", error);
  if (!WriteMetaLocked(meta, error) || !AddListsLocked(lists, error)) {
    std::string ignored;
    ExecLocked("ROLLBACK;", &ignored);
    return false;
  }
  return ExecLocked("COMMIT;", error);
}

// Runs inside the caller's transaction and leaves the rollback to it. The inserts are plain, so a
// kind and position already present fail on the primary key instead of being replaced.
bool SqliteListStore::WriteMetaLocked(const CommunityMeta& meta, std::string* error) {
  for (const MetaRow& row : MetaRows(meta)) {
    Statement insert(db_, "INSERT INTO meta (kind, position, name) VALUES (?, ?, ?)");
    if (!insert.ok()) {
      *error = Failure("cannot store the metadata");
      return false;
    }
    insert.BindText(1, row.kind);
    insert.BindInt(2, static_cast<int64_t>(row.position));
    insert.BindText(3, *row.name);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
      *error = Failure("cannot store the metadata");
      return false;
    }
  }
  return true;
}

bool SqliteListStore::ReadMetaLocked(CommunityMeta* meta, std::string* error) {
  Statement select(db_, "SELECT kind, name FROM meta ORDER BY kind, position");
  if (!select.ok()) {
    *error = Failure("cannot read the metadata");
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
    // The name is copied because its view ends with the next step. The query's order hands over
    // the rows of each kind by position.
    AddMetaRow(meta, select.Text(0), std::string(select.Text(1)));
  }
  // The loop also ends on an error, such as a busy database. Only SQLITE_DONE means all rows were
  // read; otherwise `meta` may be partly filled.
  if (step != SQLITE_DONE) {
    *error = Failure("cannot read the metadata");
    return false;
  }
  return true;
}

bool SqliteListStore::ReadChangeCounter(int64_t* counter, std::string* error) {
  // data_version changes whenever another connection (the "lists" command) commits; this
  // connection's own commits reach the snapshot through ChangedHere.
  std::lock_guard lock(mutex_);
  // The number has meaning only against an earlier one from this same connection, so it must be
  // read through db_.
  Statement version(db_, "PRAGMA data_version");
  if (version.ok() && sqlite3_step(version.get()) == SQLITE_ROW) {
    *counter = sqlite3_column_int64(version.get(), 0);
    return true;
  }
  *error = Failure("cannot read the change counter");
  return false;
}

// The locking counterpart of ReadMetaLocked, which SeedIfEmpty calls directly because it already
// holds the mutex.
bool SqliteListStore::ReadMetaRows(CommunityMeta* meta, std::string* error) {
  std::lock_guard lock(mutex_);
  return ReadMetaLocked(meta, error);
}

// The author and the words are not selected and stay unset in these entries; GetList reads them
// for a single list.
bool SqliteListStore::ReadCatalogue(std::vector<CommunityList>* lists, std::string* error) {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   "SELECT id, listname, difficulty, category, language FROM lists ORDER BY id");
  if (!select.ok()) {
    *error = Failure("cannot read the catalogue");
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
    CommunityList list;
    list.id = sqlite3_column_int64(select.get(), 0);
    list.listname = select.Text(1);
    list.difficulty = select.Text(2);
    list.category = select.Text(3);
    list.language = select.Text(4);
    lists->push_back(std::move(list));
  }
  if (step != SQLITE_DONE) {
    *error = Failure("cannot read the catalogue");
    return false;
  }
  return true;
}

// An unknown id is not an error: the method returns true with `found` false and leaves `list`
// alone. False is kept for database failures.
bool SqliteListStore::GetList(int64_t id, CommunityList* list, bool* found, std::string* error) {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   "SELECT listname, authname, difficulty, category, language, wordlist "
                   "FROM lists WHERE id = ?");
  if (!select.ok()) {
    *error = Failure("cannot read the list");
    return false;
  }
  select.BindInt(1, id);
  const int step = sqlite3_step(select.get());
  *found = step == SQLITE_ROW;
  if (step == SQLITE_DONE) return true;
  if (step != SQLITE_ROW) {
    *error = Failure("cannot read the list");
    return false;
  }
  list->id = id;
  list->listname = select.Text(0);
  list->authname = select.Text(1);
  list->difficulty = select.Text(2);
  list->category = select.Text(3);
  list->language = select.Text(4);
  list->wordlist = select.Text(5);
  return true;
}

bool SqliteListStore::AddListsLocked(std::vector<CommunityList>* lists, std::string* error) {
  for (CommunityList& list : *lists) {
    Statement insert(db_,
                     "INSERT INTO lists (listname, authname, difficulty, category, language, "
                     "wordlist) VALUES (?, ?, ?, ?, ?, ?)");
    if (!insert.ok()) {
      *error = Failure("cannot store the list");
      return false;
    }
    insert.BindText(1, list.listname);
    insert.BindText(2, list.authname);
    insert.BindText(3, list.difficulty);
    insert.BindText(4, list.category);
    insert.BindText(5, list.language);
    insert.BindText(6, list.wordlist);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
      *error = Failure("cannot store the list");
      return false;
    }
    // The row id is the connection's latest, so it is this list's only because the mutex keeps
    // other inserts on db_ out. If a later list fails, the caller's rollback removes the rows, but
    // ids already set stay in `lists`.
    list.id = sqlite3_last_insert_rowid(db_);
  }
  return true;
}

// Adds all lists or none. On success each one carries its new id.
bool SqliteListStore::AddLists(std::vector<CommunityList>* lists, std::string* error) {
  {
    std::lock_guard lock(mutex_);
    if (!ExecLocked("BEGIN IMMEDIATE;", error)) return false;
    if (!AddListsLocked(lists, error)) {
      std::string ignored;
      ExecLocked("ROLLBACK;", &ignored);
      return false;
    }
    if (!ExecLocked("COMMIT;", error)) return false;
  }
  // Called after the commit, and outside the block so that mutex_ is free: methods here that lock
  // it could not be entered otherwise.
  ChangedHere();
  return true;
}

// A single DELETE is its own transaction, so no BEGIN is needed. An id that matches no row returns
// true with `removed` false.
bool SqliteListStore::RemoveList(int64_t id, bool* removed, std::string* error) {
  {
    std::lock_guard lock(mutex_);
    Statement remove(db_, "DELETE FROM lists WHERE id = ?");
    if (!remove.ok()) {
      *error = Failure("cannot remove the list");
      return false;
    }
    remove.BindInt(1, id);
    if (sqlite3_step(remove.get()) != SQLITE_DONE) {
      *error = Failure("cannot remove the list");
      return false;
    }
    *removed = sqlite3_changes(db_) > 0;
  }
  // Without a removed row the stored lists are unchanged, so no change is announced.
  if (*removed) ChangedHere();
  return true;
}

// Gives 0 for an empty table and for a failed query alike.
int64_t SqliteListStore::ListCount() {
  std::lock_guard lock(mutex_);
  Statement count(db_, "SELECT COUNT(*) FROM lists");
  if (!count.ok() || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(count.get(), 0);
}

}  // namespace hg::server
