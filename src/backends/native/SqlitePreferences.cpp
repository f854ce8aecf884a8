// SQLite preferences: a table of (key, kind, integer, text), bound parameters only.
#include "backends/native/SqlitePreferences.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/Log.h"

namespace hg {

// Keeps preferences in one SQLite table through four statements that are prepared once and reused:
// each read or write resets its statement, binds the key, steps it and resets it again. Opening
// either yields a connection with all four statements ready or leaves db_ null. The constructor
// opens the store, and on failure moves the file aside and tries once more. If that fails too, the
// object still works as an empty store: reads give their defaults and writes return false.
SqlitePreferences::SqlitePreferences(const std::string& path) {
  std::string reason;
  if (Open(path, &reason)) return;
  // A store that does not open, or holds another schema, would leave the app unable to save
  // anything for good: keep the old file for inspection and start a fresh one.
  std::string movedTo;
  // The failed Open has already closed its connection, so this object no longer holds the file
  // when it is renamed.
  if (!MoveAside(path, &movedTo)) {
    log::Error("The preference store " + path + " could not be opened (" + reason +
               ") nor moved aside; nothing will be saved");
    return;
  }
  std::string again;
  if (!Open(path, &again)) {
    log::Error("The preference store " + path + " could not be opened (" + reason +
               "); it was moved to " + movedTo + ", and a new store could not be created (" +
               again + ")");
    return;
  }
  log::Error("The preference store " + path + " could not be opened (" + reason +
             "); it was moved to " + movedTo + " and a new store was created");
}

bool SqlitePreferences::Open(const std::string& path, std::string* reason) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    *reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite usually hands back a connection even when opening fails. It has to be closed, and
    // only after its error text has been copied.
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  // quick_check reads every page, so a truncated or overwritten file is found now, not at the
  // first read of a value.
  if (!Exec("PRAGMA journal_mode=WAL", reason) || !Exec("PRAGMA synchronous=FULL", reason) ||
      !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
            "ival INTEGER, sval TEXT)",
            reason) ||
      !QuickCheck(reason)) {
    Close();
    return false;
  }
  // CREATE TABLE IF NOT EXISTS accepts a prefs table with other columns; preparing the statements
  // is what exposes it. Each insert also nulls the other value column, so a key holds a number or
  // a text, never both: SetInt("a", 3) over the text "x" leaves ("a", 3, NULL), and GetString("a")
  // then gives its default.
  const bool prepared =
      Prepare("SELECT ival, sval FROM prefs WHERE key = ?1", &get_, reason) &&
      Prepare("INSERT OR REPLACE INTO prefs (key, ival, sval) VALUES (?1, ?2, NULL)", &setInt_,
              reason) &&
      Prepare("INSERT OR REPLACE INTO prefs (key, ival, sval) VALUES (?1, NULL, ?2)", &setText_,
              reason) &&
      Prepare("DELETE FROM prefs WHERE key = ?1", &delete_, reason);
  if (!prepared) {
    Close();
    return false;
  }
  return true;
}

bool SqlitePreferences::Prepare(const char* sql, sqlite3_stmt** statement, std::string* reason) {
  if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) == SQLITE_OK && *statement) return true;
  *reason = std::string("unexpected schema: ") + sqlite3_errmsg(db_);
  return false;
}

bool SqlitePreferences::QuickCheck(std::string* reason) {
  sqlite3_stmt* check = nullptr;
  if (!Prepare("PRAGMA quick_check", &check, reason)) return false;
  bool ok = sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  if (!ok) *reason = std::string("damaged file: ") + sqlite3_errmsg(db_);
  // Runs after the comparison because the column text belongs to the statement. Left unfinalized,
  // the statement would also keep the connection from closing.
  sqlite3_finalize(check);
  return ok;
}

// Statements go first, as sqlite3_close refuses a connection that still has any. Finalizing or
// closing null does nothing, so this also serves an Open that stopped halfway.
void SqlitePreferences::Close() {
  for (sqlite3_stmt** s : {&get_, &setInt_, &setText_, &delete_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

// Takes the first free number from 1 to 999: with PATH.damaged-1 present, the file becomes
// PATH.damaged-2. The error_code overloads report failures without throwing.
bool SqlitePreferences::MoveAside(const std::string& path, std::string* movedTo) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".damaged-" + std::to_string(n);
    if (std::filesystem::exists(target, ec) || ec) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) return false;
    // The journal files belong to the old file; a new store must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (std::filesystem::exists(path + suffix, ec))
        std::filesystem::rename(path + suffix, target + suffix, ec);
    }
    *movedTo = target;
    return true;
  }
  return false;
}

SqlitePreferences::~SqlitePreferences() {
  Close();
}

bool SqlitePreferences::Exec(const char* sql, std::string* reason) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  *reason = err ? err : "error";
  // SQLite allocated the message, so it is released with SQLite's own function once copied; null
  // is accepted.
  sqlite3_free(err);
  return false;
}

// The reset comes first because SQLite refuses to bind to a statement that is still running.
// SQLITE_TRANSIENT makes SQLite copy the bytes, so `key` need not outlive the call.
static void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool SqlitePreferences::HasKey(const std::string& key) const {
  if (!db_) return false;
  BindKey(get_, key);
  const bool found = sqlite3_step(get_) == SQLITE_ROW;
  // Ends the read at once; a statement left on its row would keep its read transaction open.
  sqlite3_reset(get_);
  return found;
}

int SqlitePreferences::GetInt(const std::string& key, int defaultValue) const {
  if (!db_) return defaultValue;
  BindKey(get_, key);
  int v = defaultValue;
  // A key stored as text has NULL in this column, so it gives the default just as a missing key
  // does.
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_INTEGER)
    v = sqlite3_column_int(get_, 0);
  sqlite3_reset(get_);
  return v;
}

std::string SqlitePreferences::GetString(const std::string& key,
                                         const std::string& defaultValue) const {
  if (!db_) return defaultValue;
  BindKey(get_, key);
  std::string v = defaultValue;
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 1) == SQLITE_TEXT) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
    // Copied before the reset below, which invalidates `t`. Taking the byte count keeps any zero
    // bytes inside the text.
    v.assign(t, static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
  }
  sqlite3_reset(get_);
  return v;
}

bool SqlitePreferences::SetInt(const std::string& key, int value) {
  if (!db_) return false;
  BindKey(setInt_, key);
  sqlite3_bind_int(setInt_, 2, value);
  const bool ok = sqlite3_step(setInt_) == SQLITE_DONE;
  sqlite3_reset(setInt_);
  if (!ok) log::Error("Could not store preference " + key + ": " + sqlite3_errmsg(db_));
  return ok;
}

bool SqlitePreferences::SetString(const std::string& key, const std::string& value) {
  if (!db_) return false;
  BindKey(setText_, key);
  // An empty value is stored as empty text, not NULL, so the key exists and GetString returns ""
  // rather than its default.
  sqlite3_bind_text(setText_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(setText_) == SQLITE_DONE;
  sqlite3_reset(setText_);
  if (!ok) log::Error("Could not store preference " + key + ": " + sqlite3_errmsg(db_));
  return ok;
}

bool SqlitePreferences::DeleteKey(const std::string& key) {
  if (!db_) return false;
  BindKey(delete_, key);
  // Deleting an absent key also ends in SQLITE_DONE, so it counts as success.
  const bool ok = sqlite3_step(delete_) == SQLITE_DONE;
  sqlite3_reset(delete_);
  return ok;
}

}  // namespace hg
