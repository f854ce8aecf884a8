// Starting and stopping the tests' PostgreSQL cluster with its own programs.
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace hg::server::testing {

namespace {

// Runs `args` to its end, as `user` when given; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& args, const passwd* user) {
  // execv wants a null-terminated array of writable char pointers. They point into `copy`, which
  // must stay unchanged and alive until the exec. Building it before fork keeps allocation out of
  // the child, where another thread's lock could be held for good.
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (std::string& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The group goes first: once setuid has given up root, setgid would no longer be allowed.
    if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
    // execv does not search PATH, so args[0] must be a full path; the callers build it from bin_.
    execv(argv[0], argv.data());
    // Reached only when the exec failed. _exit skips the atexit handlers, one of which would
    // otherwise delete the shared cluster from the child.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A missing folder only sets `ignored` and leaves the loop empty, so the result is "" and Start
// reports it. With several installations the first one the directory listing yields is taken.
std::string FindBinDir() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) {
      return (entry.path() / "bin").string();
    }
  }
  return "";
}

// The result lies between 20000 and 39999; process 45678 gets 25678. Start adds the cluster's
// offset to it.
int FreePort() {
  // PostgreSQL listens on a socket file named after the port; any unlikely number will do as
  // long as two clusters in one folder never share it.
  return 20000 + static_cast<int>(getpid() % 20000);
}

}  // namespace

PostgresCluster* PostgresCluster::Shared(std::string* error) {
  // The static's initialiser runs once, even with several threads calling. A failed start is not
  // tried again: each later call returns null with the same message.
  static PostgresCluster* cluster = [] {
    auto* made = new PostgresCluster(0);
    std::string startError;
    if (!made->Start(&startError)) {
      made->bin_ = startError;  // kept to report on every call
      made->running_ = false;
    }
    return made;
  }();
  static const bool cleanUp = [] {
    // A static raw pointer is not deleted by itself, so the destructor that stops the server has
    // to be run at exit.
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
  // Must come before initdb: the postgres user creates the data folder and the log in the first
  // folder and the socket in the second.
  if (user) {
    for (const std::string& path : {dir_->path().string(), socketDir_}) {
      if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        *error = "cannot hand " + path + " to the postgres user";
        return false;
      }
    }
  }
  port_ = FreePort() + portOffset_;
  // Trust authentication lets NewDatabase connect without a password, and the -U name must match
  // the user in its URLs. Skipping the sync only saves time on data that is thrown away.
  if (!RunProgram({bin_ + "/initdb", "-D", data, "-U", "hushgrove", "-A", "trust", "-E", "UTF8",
                   "--no-sync", "--no-instructions"},
                  user)) {
    *error = "initdb failed";
    return false;
  }
  if (!Launch()) {
    *error = "pg_ctl start failed (log in " + (dir_->path() / "postgres.log").string() + ")";
    return false;
  }
  // Set last, since the destructor runs pg_ctl stop only when this is true.
  running_ = true;
  return true;
}

bool PostgresCluster::Launch() {
  const passwd* user = geteuid() == 0 ? getpwnam("postgres") : nullptr;
  const std::string options = "-k " + socketDir_ + " -p " + std::to_string(port_) +
                              " -c listen_addresses='' -c fsync=off -c max_connections=200";
  // -w makes pg_ctl wait until the server is ready, so a true result means that clients can
  // connect. With fsync off, data still survives Halt, because writes already handed to the kernel
  // outlive the server's processes.
  return RunProgram({bin_ + "/pg_ctl", "-D", (dir_->path() / "data").string(), "-l",
                     (dir_->path() / "postgres.log").string(), "-o", options, "-w", "-s", "start"},
                    user);
}

std::unique_ptr<PostgresCluster> PostgresCluster::Own(std::string* error) {
  static int made = 0;
  // Offsets run 7, 14, 21 and so on, while the shared cluster has 0, so the ports within one
  // process differ. The constructor is private, which rules out make_unique.
  std::unique_ptr<PostgresCluster> cluster(new PostgresCluster(++made * 7));
  if (!cluster->Start(error)) return nullptr;
  return cluster;
}

// The postmaster (first line of postmaster.pid) and its children, found by their parent in /proc.
bool PostgresCluster::Signal(int signal) {
  std::ifstream pidFile(dir_->path() / "data" / "postmaster.pid");
  pid_t postmaster = 0;
  if (!(pidFile >> postmaster) || postmaster <= 0) return false;
  std::vector<pid_t> pids = {postmaster};
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the command may hold spaces, the last ')' ends it.
    const size_t close = line.rfind(')');
    // A process that ended since the listing gives an empty line and is skipped here.
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    // For "4242 (postgres) S 4200 ..." this reads S and 4200 from behind the bracket; 4242 is
    // added when 4200 is the postmaster.
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
        parent == postmaster) {
      pids.push_back(std::stoi(name));
    }
  }
  // The postmaster first on the way down, so that it starts no new child meanwhile.
  bool all = true;
  // kill stands before `&& all` so that each process is still signalled after one has failed.
  for (const pid_t pid : pids) all = kill(pid, signal) == 0 && all;
  return all;
}

// Connections stay open while the processes are stopped, so clients wait instead of getting an
// error. Call Resume before Halt or the destructor, as a stopped process does not act on a
// shutdown request.
bool PostgresCluster::Pause() {
  return Signal(SIGSTOP);
}

bool PostgresCluster::Resume() {
  return Signal(SIGCONT);
}

// An immediate stop skips the checkpoint, so the next start goes through crash recovery. running_
// stays true, and the destructor's second stop ignores its result.
bool PostgresCluster::Halt() {
  const passwd* user = geteuid() == 0 ? getpwnam("postgres") : nullptr;
  return RunProgram(
      {bin_ + "/pg_ctl", "-D", (dir_->path() / "data").string(), "-m", "immediate", "-s", "stop"},
      user);
}

// The port, socket folder and data are the same as before, so URLs from NewDatabase stay valid.
bool PostgresCluster::Restart() {
  return Launch();
}

// dir_ is destroyed only after this body, so the server is stopped while its data folder still
// exists.
PostgresCluster::~PostgresCluster() {
  if (!running_) return;
  const passwd* user = geteuid() == 0 ? getpwnam("postgres") : nullptr;
  RunProgram(
      {bin_ + "/pg_ctl", "-D", (dir_->path() / "data").string(), "-m", "immediate", "-s", "stop"},
      user);
}

// The URL has no host before the path; the `host` parameter is a folder, which libpq takes as the
// place of a Unix socket. The database "postgres", which initdb creates, serves as the one to
// connect to for CREATE DATABASE.
std::string PostgresCluster::NewDatabase(std::string* error) {
  const std::string base = "postgresql:///";
  const std::string query =
      "?host=" + socketDir_ + "&port=" + std::to_string(port_) + "&user=hushgrove";
  const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  PGconn* admin = PQconnectdb((base + "postgres" + query).c_str());
  bool made = PQstatus(admin) == CONNECTION_OK;
  if (made) {
    // The name is made here from digits; identifiers cannot be bound parameters.
    PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    made = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  // The message belongs to the connection, so it is copied before PQfinish, which is due even when
  // connecting failed.
  if (!made) *error = std::string("cannot create a database: ") + PQerrorMessage(admin);
  PQfinish(admin);
  return made ? base + name + query : "";
}

}  // namespace hg::server::testing
