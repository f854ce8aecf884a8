// hushgrove-server's command line:
//   hushgrove-server [--host H] [--port N] [--lan] [--web-root DIR] [--packs DIR]
//                    [--db FILE] [--config FILE] [--seed FILE] [--threads N]
//                    [--max-connections N] [--max-per-address N]
//                    [--header-timeout S] [--idle-timeout S] [--store-timeout S]
//                    [--store-connect-timeout S] [--access-log FILE|-]
//                    [--operator-allow ADDRS] [--trusted-proxy ADDRS]
//                    [--send-buffer KIB] [--send-budget MIB]
//                    [--room-key FILE] [--room-... N]
//   hushgrove-server --version
//   hushgrove-server lists add FILE.json [--db FILE] [--seed FILE]
//   hushgrove-server lists remove ID [--db FILE] [--seed FILE]
//   hushgrove-server backup FILE [--db FILE]
//   hushgrove-server restore FILE [--db FILE]
#pragma once

#include <string>
#include <vector>

#include "HushgroveServer.h"

namespace hg::server {

enum class CommandKind { Serve, ListsAdd, ListsRemove, Backup, Restore, Help, Version };

struct CommandLine {
  CommandKind kind = CommandKind::Serve;
  ServerSettings settings;
  bool lan = false;
  std::string databasePath;
  StoreTimeouts storeTimeouts;
  std::string configPath;
  std::string seedPath;
  std::string roomKeyPath;  // empty: a random room key for this process
  std::string
      argument;  // the file of "lists add", "backup" and "restore", the id of "lists remove"
};

// Where files are looked for when no flag names them.
struct CommandDefaults {
  std::string databasePath;  // in the user's data folder
  std::string configPath;    // config.default.json beside the binary
  std::string seedPath;      // seed.json beside the binary
};

// The defaults for a binary in `binaryDir` (its config and seed beside it, or in
// ../share/hushgrove/ as the package installs them), with the environment's data folder
// ($HUSHGROVE_DATA_DIR, else $XDG_DATA_HOME/hushgrove, else ~/.local/share/hushgrove).
CommandDefaults DefaultsFor(const std::string& binaryDir);

bool ParseCommandLine(const std::vector<std::string>& args, const CommandDefaults& defaults,
                      CommandLine* command, std::string* error);

extern const char* const kUsage;

}  // namespace hg::server
