// "hushgrove-server lists add FILE.json" and "lists remove ID": how the people who run a server
// put lists into its database. A file holds one list (the app's word list record) or an array of
// them; every list must pass the app's checks, or none is stored.
#pragma once

#include <string>

#include "CommandLine.h"

namespace hg::server {

// Returns the process exit code; what to print goes to `out` (success) and `err` (problems).
int RunListsCommand(const CommandLine& command, std::string* out, std::string* err);

}  // namespace hg::server
