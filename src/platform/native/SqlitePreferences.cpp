// SQLite preferences: a table of (key, kind, integer, text), bound parameters only.
#include "platform/native/SqlitePreferences.h"

#include <sqlite3.h>

#include "platform/Log.h"

namespace hg {

// Keeps preferences in one SQLite table, each key with either an integer or a text. The
// constructor opens the database, sets it up and prepares four statements that the other methods
// rebind and rerun, so calls on one object share statement state and must not overlap. If opening
// or setup fails, db_ is null, and from then on reads give the default and writes return false.
SqlitePreferences::SqlitePreferences(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    log::Error("Could not open the preference store " + path + ": " +
               (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    // SQLite can hand back a handle even when opening fails, so it is closed here, after its error
    // text has been read; closing null does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Set before the first statement, so that setup too waits up to five seconds for another
  // connection's lock.
  sqlite3_busy_timeout(db_, 5000);
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
      !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
            "ival INTEGER, sval TEXT)")) {
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_prepare_v2(db_, "SELECT ival, sval FROM prefs WHERE key = ?1", -1, &get_, nullptr);
  // A write replaces the whole row and nulls the other column, so a key holds one type at a time:
  // 3 and then "x" leaves only the text.
  sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, ival, sval) VALUES (?1, ?2, NULL)",
                     -1, &setInt_, nullptr);
  sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, ival, sval) VALUES (?1, NULL, ?2)",
                     -1, &setText_, nullptr);
  sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr);
}

SqlitePreferences::~SqlitePreferences() {
  // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
  sqlite3_finalize(get_);
  sqlite3_finalize(setInt_);
  sqlite3_finalize(setText_);
  sqlite3_finalize(delete_);
  sqlite3_close(db_);
}

bool SqlitePreferences::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::Error(std::string("Preference store: ") + (err ? err : "error"));
  sqlite3_free(err);
  return false;
}

static void BindKey(sqlite3_stmt* s, const std::string& key) {
  // A statement that has been stepped takes no new bindings until it is reset.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool SqlitePreferences::HasKey(const std::string& key) const {
  if (!db_) return false;
  BindKey(get_, key);
  const bool found = sqlite3_step(get_) == SQLITE_ROW;
  sqlite3_reset(get_);
  return found;
}

int SqlitePreferences::GetInt(const std::string& key, int defaultValue) const {
  if (!db_) return defaultValue;
  BindKey(get_, key);
  int v = defaultValue;
  // A key stored as text has a null ival, so it gives the default here.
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
    // Copied before the reset, which invalidates SQLite's pointer.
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
  sqlite3_bind_text(setText_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(setText_) == SQLITE_DONE;
  sqlite3_reset(setText_);
  if (!ok) log::Error("Could not store preference " + key + ": " + sqlite3_errmsg(db_));
  return ok;
}

// Deleting an absent key also returns true, since the statement still runs to its end.
bool SqlitePreferences::DeleteKey(const std::string& key) {
  if (!db_) return false;
  BindKey(delete_, key);
  const bool ok = sqlite3_step(delete_) == SQLITE_DONE;
  sqlite3_reset(delete_);
  return ok;
}

}  // namespace hg
