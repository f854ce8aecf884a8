// Parsing hushgrove-server's arguments; flags may stand before or after the command words.
#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace hg::server {

// Turns the argument list into a CommandLine in a single pass. DefaultsFor works out the database,
// config and seed paths from the environment and the binary's folder; ParseCommandLine starts from
// those, lets flags override them, gathers the remaining words and reads the command from them at
// the end. Numeric flags other than the port share one range check, and ParseRoomFlag stores the
// ones that belong to rooms. The usage text spells out default values by hand, so a changed
// default has to be changed there as well.
const char* const kUsage =
    "usage: hushgrove-server [--host H] [--port N] [--lan] [--web-root DIR] [--packs DIR]\n"
    "                        [--db FILE] [--config FILE] [--seed FILE] [--threads N]\n"
    "                        [--max-connections N] [--max-per-address N]\n"
    "                        [--header-timeout S] [--idle-timeout S] [--store-timeout S]\n"
    "                        [--store-connect-timeout S] [--access-log FILE|-]\n"
    "                        [--operator-allow ADDRS] [--trusted-proxy ADDRS]\n"
    "                        [--send-buffer KIB] [--send-budget MIB]\n"
    "                        [--room-key FILE] [--rooms-per-address N] [--room-join-failures N]\n"
    "                        [--room-messages-per-second N] [--room-idle-timeout S]\n"
    "                        [--room-hello-timeout S]\n"
    "       hushgrove-server --version\n"
    "       hushgrove-server lists add FILE.json [--db FILE] [--seed FILE]\n"
    "       hushgrove-server lists remove ID [--db FILE] [--seed FILE]\n"
    "       hushgrove-server backup FILE [--db FILE]   (a copy of a running server's SQLite file)\n"
    "       hushgrove-server restore FILE [--db FILE]  (that copy back in place)\n"
    "  --host H       address to listen on (default 127.0.0.1)\n"
    "  --port N       port (default 8080; 0 picks a free one)\n"
    "  --lan          listen on every interface (0.0.0.0), for phones on the local network\n"
    "  --web-root DIR the built web app\n"
    "  --packs DIR    the built narration packs (DIR/<locale>/manifest.json, clips.bin)\n"
    "  --db FILE|URL  the community lists: an SQLite file (created on first start) or a\n"
    "                 postgresql:// URL of a database that several instances share\n"
    "  --config FILE  accessCode, gameId and publicApiKey (default config.default.json)\n"
    "  --seed FILE    lists loaded into an empty database (default seed.json)\n"
    "  --threads N    server threads (default: one per core)\n"
    "  --max-connections N  open connections at most (default 4096; 0: no cap)\n"
    "  --max-per-address N  open connections from one client address (default 256; 0: no cap)\n"
    "  --header-timeout S   seconds for a request's header to arrive (default 10)\n"
    "  --idle-timeout S     seconds an idle keep-alive connection stays open (default 5)\n"
    "  --store-timeout S    seconds a database statement may take (default 2)\n"
    "  --store-connect-timeout S  seconds connecting to PostgreSQL may take (default 2)\n"
    "  --access-log FILE|-  one JSON line per reply, to FILE or stdout (default: none)\n"
    "  --operator-allow ADDRS  besides loopback, addresses or networks (a.b.c.d/N), comma-\n"
    "                 separated, that may read /readyz and /metrics\n"
    "  --trusted-proxy ADDRS  proxies (nginx) whose X-Real-IP names the client, comma-separated\n"
    "  --send-buffer KIB    each connection's kernel send buffer (default 64)\n"
    "  --send-budget MIB    kernel memory unread replies may hold in all before the slowest\n"
    "                 reader is closed (default 64; 0: no budget)\n"
    "  --room-key FILE      the secret that signs room hosts' tokens; instances that take over\n"
    "                       each other's rooms share it (default: a random one per start)\n"
    "  --rooms-per-address N      open rooms hosted from one address (default 10; 0: no cap)\n"
    "  --room-join-failures N     joins naming no room or seat, per address per 10 minutes,\n"
    "                             before joins from it are refused (default 30; 0: no cap)\n"
    "  --room-messages-per-second N  per room connection (default 30; 0: no cap)\n"
    "  --room-idle-timeout S  seconds a room without messages stays open (default 7200)\n"
    "  --room-hello-timeout S seconds for a room connection's first message (default 10)\n"
    "  --version      print the version\n";

namespace {

// The table room's numeric flags; other flags pass through.
bool ParseRoomFlag(const std::string& arg, int number, RoomLimits* rooms, std::string* error) {
  // The caller has already limited the number to 0 to 1000000, so only rules particular to a flag
  // are checked here.
  if (arg == "--rooms-per-address") {
    rooms->roomsPerAddress = number;
  } else if (arg == "--room-join-failures") {
    rooms->joinFailuresPerAddress = number;
  } else if (arg == "--room-messages-per-second") {
    rooms->messagesPerSecond = number;
  } else if (arg == "--room-idle-timeout" || arg == "--room-hello-timeout") {
    // Unlike the room caps, where 0 is accepted and means no cap, a timeout of 0 seconds is
    // refused.
    if (number == 0) {
      *error = arg + " needs at least 1 second";
      return false;
    }
    (arg == "--room-idle-timeout" ? rooms->roomIdle : rooms->helloTimeout) =
        std::chrono::seconds(number);
  } else if (arg.rfind("--room", 0) == 0) {
    *error = "unknown option " + arg;
    // The caller sends every flag starting with --room here except --room-key, so a misspelt one
    // such as "--room-idle 5" is caught at this point rather than by the caller's own
    // unknown-option branch.
    return false;
  }
  return true;
}

std::vector<std::string> CommaList(const std::string& value) {
  std::vector<std::string> items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

}  // namespace

CommandDefaults DefaultsFor(const std::string& binaryDir) {
  CommandDefaults defaults;
  std::string dataDir;
  // Testing the first character as well as the pointer makes a variable that is set but empty
  // count as unset, here and in the two branches below.
  if (const char* explicitDir = std::getenv("HUSHGROVE_DATA_DIR"); explicitDir && *explicitDir) {
    dataDir = explicitDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dataDir = std::string(xdg) + "/hushgrove";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dataDir = std::string(home) + "/.local/share/hushgrove";
  } else {
    // With none of the three variables usable, the folder is relative and so depends on the
    // working directory.
    dataDir = "hushgrove-data";
  }
  defaults.databasePath = dataDir + "/community.sqlite3";
  // Beside the binary (a build folder), else where the package puts them (/usr/bin and
  // /usr/share/hushgrove).
  std::string shared = binaryDir + "/config.default.json";
  std::error_code ignored;
  // Only the config file is probed, and the seed path follows whichever folder is picked. When
  // neither place has a config, the binary's own folder is used. The error_code overload makes a
  // failed lookup count as absent instead of throwing.
  if (!std::filesystem::exists(shared, ignored) &&
      std::filesystem::exists(binaryDir + "/../share/hushgrove/config.default.json", ignored)) {
    shared = binaryDir + "/../share/hushgrove";
  } else {
    shared = binaryDir;
  }
  defaults.configPath = shared + "/config.default.json";
  defaults.seedPath = shared + "/seed.json";
  return defaults;
}

bool ParseCommandLine(const std::vector<std::string>& args, const CommandDefaults& defaults,
                      CommandLine* command, std::string* error) {
  // Everything is collected in a local and moved out only on success, so a failed parse leaves the
  // caller's command as it was.
  CommandLine parsed;
  parsed.databasePath = defaults.databasePath;
  parsed.configPath = defaults.configPath;
  parsed.seedPath = defaults.seedPath;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help and version return at once and set nothing but the kind: arguments after them are not
    // examined, while a bad one before them has already failed the parse.
    if (arg == "--help" || arg == "-h") {
      command->kind = CommandKind::Help;
      return true;
    }
    if (arg == "--version") {
      command->kind = CommandKind::Version;
      return true;
    }
    if (arg == "--lan") {
      // Only noted here and applied after the loop. The flag takes no value, so it must be handled
      // before the check that demands one.
      parsed.lan = true;
      continue;
    }
    // Only a double dash marks a flag from here on, so a lone "-" or "-x" in this position is
    // taken as a command word.
    if (arg.rfind("--", 0) != 0) {
      words.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = arg + " needs a value";
      return false;
    }
    // Advancing i here keeps the loop from reading the value as an argument of its own. Its form
    // is not looked at, which is what lets "--access-log -" through.
    const std::string& value = args[++i];
    if (arg == "--host") {
      parsed.settings.host = value;
    } else if (arg == "--port") {
      int port = -1;
      const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), port);
      // Requiring the parse to end at the last character refuses "80x", which from_chars alone
      // would accept as 80. An empty value fails with an error code.
      if (failure != std::errc() || end != value.data() + value.size() || port < 0 ||
          port > 65535) {
        *error = "--port needs a number from 0 to 65535";
        return false;
      }
      parsed.settings.port = port;
    } else if (arg == "--threads" || arg == "--max-connections" || arg == "--max-per-address" ||
               arg == "--header-timeout" || arg == "--idle-timeout" || arg == "--store-timeout" ||
               arg == "--store-connect-timeout" || arg == "--send-buffer" ||
               arg == "--send-budget" || (arg.rfind("--room", 0) == 0 && arg != "--room-key")) {
      int number = -1;
      const auto [end, failure] =
          std::from_chars(value.data(), value.data() + value.size(), number);
      // The upper bound matters beyond tidiness: the conversions to bytes below rely on it to stay
      // in range.
      if (failure != std::errc() || end != value.data() + value.size() || number < 0 ||
          number > 1000000) {
        *error = arg + " needs a whole number from 0 to 1000000";
        return false;
      }
      HttpLimits& limits = parsed.settings.limits;
      if (arg == "--threads") parsed.settings.threads = number;
      if (arg == "--max-connections") limits.maxConnections = number;
      if (arg == "--max-per-address") limits.maxConnectionsPerAddress = number;
      const bool seconds = arg == "--header-timeout" || arg == "--idle-timeout" ||
                           arg == "--store-timeout" || arg == "--store-connect-timeout";
      // Zero is a meaningful value for the connection caps and the send budget, so it is refused
      // only for the flags measured in seconds.
      if (seconds && number == 0) {
        *error = arg + " needs at least 1 second";
        return false;
      }
      if (arg == "--header-timeout") limits.headerTimeout = std::chrono::seconds(number);
      if (arg == "--idle-timeout") limits.idleTimeout = std::chrono::seconds(number);
      if (arg == "--store-timeout") parsed.storeTimeouts.statement = std::chrono::seconds(number);
      if (arg == "--store-connect-timeout") {
        parsed.storeTimeouts.connect = std::chrono::seconds(number);
      }
      // Fits a 32-bit int even at the largest accepted number: 1000000 * 1024 is 1024000000.
      if (arg == "--send-buffer") limits.sendBufferBytes = number * 1024;
      // Widened before the shift because the result can exceed 32 bits: 64 MiB is 67108864 bytes,
      // but 1000000 MiB is over a trillion.
      if (arg == "--send-budget") limits.sendBudgetBytes = int64_t{number} << 20;
      // Reached by every numeric flag in this branch; one that is not a room flag matches nothing
      // there and comes back true.
      if (!ParseRoomFlag(arg, number, &parsed.settings.rooms, error)) return false;
    } else if (arg == "--room-key") {
      parsed.roomKeyPath = value;
    } else if (arg == "--web-root") {
      parsed.settings.webRoot = value;
    } else if (arg == "--packs") {
      parsed.settings.packsDir = value;
    } else if (arg == "--db") {
      // An empty value is an unset variable in a service's environment file, not a choice.
      if (value.empty()) {
        *error = "--db is empty: give an SQLite file or a postgresql:// URL";
        return false;
      }
      parsed.databasePath = value;
    } else if (arg == "--access-log") {
      parsed.settings.accessLog = value;
    } else if (arg == "--operator-allow" || arg == "--trusted-proxy") {
      // Bound by reference so the items land in the settings themselves. They are appended, so
      // repeating either flag adds addresses, whereas repeating a flag like --db replaces the
      // earlier value.
      auto& list = arg == "--operator-allow" ? parsed.settings.operatorAllow
                                             : parsed.settings.limits.trustedProxies;
      for (std::string& item : CommaList(value)) list.push_back(std::move(item));
    } else if (arg == "--config") {
      parsed.configPath = value;
    } else if (arg == "--seed") {
      parsed.seedPath = value;
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  // Done after the loop so that --lan wins over --host whichever comes first.
  if (parsed.lan) parsed.settings.host = "0.0.0.0";
  // Word counts must match exactly: "lists add" without a file, or "backup" with two, falls
  // through to the unknown-command error, which names only the first word.
  if (words.empty()) {
    parsed.kind = CommandKind::Serve;
  } else if (words.size() == 3 && words[0] == "lists" && words[1] == "add") {
    parsed.kind = CommandKind::ListsAdd;
    parsed.argument = words[2];
  } else if (words.size() == 3 && words[0] == "lists" && words[1] == "remove") {
    parsed.kind = CommandKind::ListsRemove;
    parsed.argument = words[2];
  } else if (words.size() == 2 && (words[0] == "backup" || words[0] == "restore")) {
    parsed.kind = words[0] == "backup" ? CommandKind::Backup : CommandKind::Restore;
    parsed.argument = words[1];
  } else {
    *error = "unknown command: " + words[0];
    return false;
  }
  *command = std::move(parsed);
  return true;
}

}  // namespace hg::server
