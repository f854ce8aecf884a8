// The durable preference store: one SQLite file, opened once; every write is one transaction
// (WAL, synchronous=FULL), so a process killed at any moment leaves the last committed value.
// A file that does not open as this store (damaged, foreign schema, not a file) is moved aside
// to PATH.damaged-N and a fresh store is created in its place.
#pragma once

#include <string>

#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hg {

class SqlitePreferences : public Preferences {
 public:
  explicit SqlitePreferences(const std::string& path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  bool ok() const { return db_ != nullptr; }
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;

 private:
  bool Open(const std::string& path, std::string* reason);
  bool Exec(const char* sql, std::string* reason);
  bool Prepare(const char* sql, sqlite3_stmt** statement, std::string* reason);
  bool QuickCheck(std::string* reason);
  void Close();
  static bool MoveAside(const std::string& path, std::string* movedTo);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setText_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

}  // namespace hg
