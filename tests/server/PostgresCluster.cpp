// Starting and stopping the tests' PostgreSQL cluster with its own programs.
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace hg::server::testing {

namespace {

// Runs `args` to its end, as `user` when given; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& args, const passwd* user) {
  std::vector<char*> argv;
  // execv wants pointers to writable characters, so they point into this copy. It must not change
  // size or go out of scope before the call.
  std::vector<std::string> copy = args;
  for (std::string& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The group is changed first: once the user id is no longer root, the process may not change
    // its group any more.
    if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
    // execv does not search PATH, so args[0] has to be a full path.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal counts as failure, as do the codes 126 and 127 from the child above.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returns the first folder holding an initdb, in whatever order the directory lists them, or an
// empty string. Passing an error_code makes a missing /usr/lib/postgresql an empty listing instead
// of an exception.
std::string FindBinDir() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) {
      return (entry.path() / "bin").string();
    }
  }
  return "";
}

// Works from the process id alone and probes nothing: process 54321 gets 20000 + 14321 = 34321.
// Results lie between 20000 and 39999.
int FreePort() {
  // PostgreSQL listens on a socket file named after the port; any unlikely number will do as
  // long as two clusters in one folder never share it.
  return 20000 + static_cast<int>(getpid() % 20000);
}

}  // namespace

PostgresCluster* PostgresCluster::Shared(std::string* error) {
  // Initialised once, even when several threads call at the same time. A failed start is
  // remembered as well, so later calls report the same error without trying again.
  static PostgresCluster* cluster = [] {
    auto* made = new PostgresCluster();
    std::string startError;
    if (!made->Start(&startError)) {
      made->bin_ = startError;  // kept to report on every call
      made->running_ = false;
    }
    return made;
  }();
  static const bool cleanUp = [] {
    // pg_ctl leaves the server running in the background, so without this handler it would outlive
    // the test program. The lambda needs no capture because cluster is static.
    std::atexit([] { delete cluster; });
    return true;
  }();
  (void)cleanUp;
  if (!cluster->running_) {
    *error = "PostgreSQL did not start: " + cluster->bin_;
    return nullptr;
  }
  return cluster;
}

// Sets running_ only after the last step. The destructor relies on that to leave a half-started
// cluster alone.
bool PostgresCluster::Start(std::string* error) {
  bin_ = FindBinDir();
  if (bin_.empty()) {
    *error = "no /usr/lib/postgresql/*/bin/initdb (scripts/setup.sh installs postgresql)";
    return false;
  }
  dir_ = std::make_unique<TempDir>();
  const passwd* user = geteuid() == 0 ? getpwnam("postgres") : nullptr;
  if (geteuid() == 0 && !user) {
    *error = "running as root and there is no postgres user";
    return false;
  }
  const std::string data = (dir_->path() / "data").string();
  socketDir_ = (dir_->path() / "socket").string();
  std::filesystem::create_directories(socketDir_);
  if (user) {
    // initdb creates the data folder as the postgres user, which needs write access to the parent,
    // and the server creates its socket file in the other folder.
    for (const std::string& path : {dir_->path().string(), socketDir_}) {
      if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        *error = "cannot hand " + path + " to the postgres user";
        return false;
      }
    }
  }
  port_ = FreePort();
  const std::string log = (dir_->path() / "postgres.log").string();
  // "trust" lets local connections in without a password, and -U names the superuser that
  // NewDatabase puts into its URLs.
  if (!RunProgram({bin_ + "/initdb", "-D", data, "-U", "hushgrove", "-A", "trust", "-E", "UTF8",
                   "--no-sync", "--no-instructions"},
                  user)) {
    *error = "initdb failed";
    return false;
  }
  // The data is thrown away after the tests, so fsync=off gives up durability after a system crash
  // in return for speed. The empty listen_addresses turns TCP off.
  const std::string options = "-k " + socketDir_ + " -p " + std::to_string(port_) +
                              " -c listen_addresses='' -c fsync=off -c max_connections=200";
  // -w waits until the server accepts connections, so NewDatabase can connect as soon as this
  // returns.
  if (!RunProgram({bin_ + "/pg_ctl", "-D", data, "-l", log, "-o", options, "-w", "-s", "start"},
                  user)) {
    *error = "pg_ctl start failed (log in " + log + ")";
    return false;
  }
  running_ = true;
  return true;
}

PostgresCluster::~PostgresCluster() {
  if (!running_) return;
  const passwd* user = geteuid() == 0 ? getpwnam("postgres") : nullptr;
  // "immediate" skips the orderly shutdown, as nobody reads the data again. dir_ is destroyed only
  // after this body, so pg_ctl still finds the data folder.
  RunProgram(
      {bin_ + "/pg_ctl", "-D", (dir_->path() / "data").string(), "-m", "immediate", "-s", "stop"},
      user);
}

std::string PostgresCluster::NewDatabase(std::string* error) {
  const std::string base = "postgresql:///";
  const std::string query =
      "?host=" + socketDir_ + "&port=" + std::to_string(port_) + "&user=hushgrove";
  const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  // CREATE DATABASE needs a connection to an existing database, and initdb always makes one called
  // "postgres".
  PGconn* admin = PQconnectdb((base + "postgres" + query).c_str());
  bool made = PQstatus(admin) == CONNECTION_OK;
  if (made) {
    // The name is made here from digits; identifiers cannot be bound parameters.
    PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    made = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  // The message belongs to the connection, so it must be read before PQfinish frees it.
  if (!made) *error = std::string("cannot create a database: ") + PQerrorMessage(admin);
  PQfinish(admin);
  return made ? base + name + query : "";
}

}  // namespace hg::server::testing
