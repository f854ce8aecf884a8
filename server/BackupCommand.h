// "hushgrove-server backup FILE" and "restore FILE": a consistent copy of a server's SQLite
// database taken while servers run (SQLite's online backup, one self-contained file), and such a
// copy put back in place of the database, which running servers then serve. A PostgreSQL
// database is backed up with its own tools (pg_dump, pg_restore).
#pragma once

#include <string>

#include "CommandLine.h"

namespace hg::server {

// Returns the process exit code; what to print goes to `out` (success) and `err` (problems).
int RunBackupCommand(const CommandLine& command, std::string* out, std::string* err);

}  // namespace hg::server
