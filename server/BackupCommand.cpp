// Copying an SQLite database page by page with SQLite's backup API, which takes a consistent
// snapshot while other connections read and write (a plain file copy misses what sits in -wal).
#include "BackupCommand.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "ListStore.h"
#include "SqliteListStore.h"

namespace hg::server {

namespace {

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database Open(const std::string& path, int flags, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // Waits for the servers' short transactions rather than failing.
  sqlite3_busy_timeout(db, 5000);
  return Database(db);
}

// Copies every page of `from` into `to` in one pass (retried while another connection holds a
// lock), or says why not.
bool Copy(sqlite3* from, sqlite3* to, const std::string& what, std::string* error) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) {
    *error = what + ": " + sqlite3_errmsg(to);
    return false;
  }
  int step = SQLITE_OK;
  for (int tries = 0; tries < 500; ++tries) {
    step = sqlite3_backup_step(backup, -1);
    if (step != SQLITE_BUSY && step != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE) {
    *error = what + ": " + sqlite3_errstr(step);
    return false;
  }
  return true;
}

// One integer from a query, or -1.
int64_t QueryNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    value = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  return value;
}

// A copy of a store: its integrity holds and it records a schema version; `lists` is its count.
bool CheckCopy(sqlite3* db, const std::string& path, int64_t* version, int64_t* lists,
               std::string* error) {
  sqlite3_stmt* statement = nullptr;
  std::string verdict;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  *version = QueryNumber(db, "SELECT MAX(version) FROM schema_migrations");
  *lists = QueryNumber(db, "SELECT COUNT(*) FROM lists");
  if (verdict != "ok" || *version < 1 || *lists < 0) {
    *error = path + " is not a backup of a hushgrove-server database" +
             (verdict.empty() || verdict == "ok" ? "" : " (damaged: " + verdict + ")");
    return false;
  }
  return true;
}

int Backup(const std::string& database, const std::string& file, std::string* out,
           std::string* err) {
  std::error_code failed;
  if (!std::filesystem::is_regular_file(database, failed)) {
    *err = "no database at " + database + "\n";
    return 1;
  }
  if (std::filesystem::equivalent(database, file, failed)) {
    *err = "the backup cannot be the database itself\n";
    return 2;
  }
  std::string error;
  Database from = Open(database, SQLITE_OPEN_READONLY, &error);
  // Written beside its place and renamed: an interrupted backup never leaves a partial FILE.
  const std::string partial = file + ".partial";
  std::filesystem::remove(partial, failed);
  Database to = from ? Open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error) : nullptr;
  int64_t version = 0;
  int64_t lists = 0;
  // The copy is one self-contained file: not in WAL mode, so it needs no -wal beside it.
  const bool copied = to && Copy(from.get(), to.get(), "cannot back up " + database, &error) &&
                      sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr,
                                   nullptr) == SQLITE_OK &&
                      CheckCopy(to.get(), partial, &version, &lists, &error);
  to.reset();
  if (!copied) {
    std::filesystem::remove(partial, failed);
    *err = error + "\n";
    return 1;
  }
  std::filesystem::rename(partial, file, failed);
  if (failed) {
    std::filesystem::remove(partial, failed);
    *err = "cannot write " + file + "\n";
    return 1;
  }
  *out = "backed up " + std::to_string(lists) + " lists (schema version " +
         std::to_string(version) + ") to " + file + "\n";
  return 0;
}

int Restore(const std::string& file, const std::string& database, std::string* out,
            std::string* err) {
  std::error_code failed;
  if (!std::filesystem::is_regular_file(file, failed)) {
    *err = "no backup at " + file + "\n";
    return 1;
  }
  std::string error;
  Database from = Open(file, SQLITE_OPEN_READONLY, &error);
  int64_t version = 0;
  int64_t lists = 0;
  if (!from || !CheckCopy(from.get(), file, &version, &lists, &error)) {
    *err = error + "\n";
    return 1;
  }
  // A schema this binary does not know could not be served by it.
  std::unique_ptr<ListStore> current =
      SqliteListStore::OpenFile(":memory:", StoreTimeouts{}, &error);
  if (!current) {
    *err = error + "\n";
    return 1;
  }
  if (version > current->SchemaVersion()) {
    *err = file + " was made by a newer hushgrove-server (schema version " +
           std::to_string(version) + "); restore it with that version\n";
    return 1;
  }
  // Into the database in place, as one write: running servers see the restored lists at once.
  const std::filesystem::path parent = std::filesystem::path(database).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, failed);
  Database to = Open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
  if (!to || !Copy(from.get(), to.get(), "cannot restore into " + database, &error)) {
    *err = error + "\n";
    return 1;
  }
  to.reset();
  // An older copy is brought to the current schema now, not by the next server to start.
  if (!SqliteListStore::OpenFile(database, StoreTimeouts{}, &error)) {
    *err = error + "\n";
    return 1;
  }
  *out = "restored " + std::to_string(lists) + " lists from " + file + " into " + database + "\n";
  return 0;
}

}  // namespace

int RunBackupCommand(const CommandLine& command, std::string* out, std::string* err) {
  if (ListStore::IsPostgresUrl(command.databasePath)) {
    *err =
        "backup and restore take an SQLite --db; back up a PostgreSQL database with pg_dump "
        "-Fc and restore it with pg_restore (see the README)\n";
    return 2;
  }
  return command.kind == CommandKind::Backup
             ? Backup(command.databasePath, command.argument, out, err)
             : Restore(command.argument, command.databasePath, out, err);
}

}  // namespace hg::server
