// Spawning the server binary and speaking raw HTTP/1.1 to it.
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

// Runs the server binary as a child process and talks to it over plain sockets. Start learns the
// port from the first line the child prints, and tests then hand that port to RawConnection. pid_
// above 0 means a child still to be waited for: Alive and Kill both reap it and set pid_ back to
// 0, so a later signal cannot reach an unrelated process. RawConnection keeps bytes received
// beyond one reply in pending_, where the next Read begins. RunServerBinary is separate and serves
// runs that end by themselves or at a time-out.
extern char** environ;

namespace hg::server::testing {

const std::string kServerBinary = std::string(HUSHGROVE_BINARY_DIR) + "/server/hushgrove-server";

bool ServerProcess::Start(const std::vector<std::string>& args, std::string* error,
                          const std::vector<std::string>& prefix) {
  // The order is prefix, binary, "--port 0", then args, so a prefix program receives the server's
  // whole command line as its own arguments.
  std::vector<std::string> all = prefix;
  all.insert(all.end(), {kServerBinary, "--port", "0"});
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of `all`, which must not change or grow until the spawn is done.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  const std::string log = (logDir_.path() / "stderr.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The spawnp form searches PATH, so a prefix can be a bare program name; the child inherits this
  // process's environment.
  const int spawned = posix_spawnp(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed, or fgets below would wait forever on a child that
  // exits without printing.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    // After a failed spawn the value of pid_ is unspecified, and Kill acts on anything above 0.
    pid_ = 0;
    *error = "cannot start " + all[0];
    return false;
  }
  // fdopen takes over the descriptor, so fclose closes the pipe. fgets blocks until a line or end
  // of file, with no time-out.
  FILE* output = fdopen(pipeFds[0], "r");
  char line[256] = {};
  const bool got = fgets(line, sizeof line, output) != nullptr;
  fclose(output);
  addressLine_ = got ? line : "";
  // "Hushgrove is running at http://HOST:PORT/", HOST maybe a bracketed IPv6 address.
  const size_t end = addressLine_.rfind('/');
  const size_t colon = end == std::string::npos ? end : addressLine_.rfind(':', end);
  if (!got || colon == std::string::npos ||
      std::sscanf(addressLine_.c_str() + colon, ":%d/", &port_) != 1) {
    *error = "no address line; stderr: " + Log();
    Kill();
    return false;
  }
  return true;
}

bool ServerProcess::Alive() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG returns 0 only while the child runs. Otherwise it has been reaped here and its status
  // dropped, so a later Kill returns 0.
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = 0;
  return false;
}

// Output goes to files instead of pipes, so a child that prints a lot cannot block on a full pipe
// while this loop only waits. Text written before a time-out is still returned.
BinaryRun RunServerBinary(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
  BinaryRun run;
  TempDir dir;
  const std::string out = (dir.path() / "out").string();
  const std::string err = (dir.path() / "err").string();
  std::vector<std::string> all = {kServerBinary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, kServerBinary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child; its status then says "signalled", so WIFEXITED is false and
      // exitCode stays -1.
      waitpid(pid, &status, 0);
      break;
    }
    usleep(10'000);
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  // Pairs of pointers let the loop write through to run.out and run.err.
  for (auto [path, text] : {std::pair{&out, &run.out}, std::pair{&err, &run.err}}) {
    std::ifstream in(*path);
    std::stringstream all_text;
    all_text << in.rdbuf();
    *text = all_text.str();
  }
  return run;
}

// The wait has no time-out, so `signal` must be one that ends the process. The result is the raw
// wait status, to be read with WIFEXITED, WTERMSIG and the like.
int ServerProcess::Kill(int signal) {
  if (pid_ <= 0) return 0;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = 0;
  return status;
}

std::string ServerProcess::Log() const {
  std::ifstream in(logDir_.path() / "stderr.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long ServerProcess::ResidentKiB() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // "VmRSS:" is six characters; atol skips the blanks after it and stops at the unit, so "VmRSS:
    // 5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Closing first drops the old socket and its unread bytes, so one object can connect repeatedly.
// After a failure fd_ may still be open; the next Close or the destructor releases it.
bool RawConnection::Connect(int port, const std::string& source, int receiveBuffer) {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  const int one = 1;
  // Without this, small pieces sent one after another could be held back and merged.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (receiveBuffer > 0) {
    // Set before connect because the TCP window scale is settled in the handshake.
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  }
  if (!source.empty()) {
    // The port stays 0, so the kernel picks one and only the source address is fixed.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

RawConnection::~RawConnection() {
  Close();
}

void RawConnection::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
}

bool RawConnection::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test program.
    const ssize_t sent = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

// Appends whatever one recv gives to pending_. False covers the deadline, a closed connection and
// an error alike, so callers loop until they have enough or get false.
bool RawConnection::Fill(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  pollfd item{fd_, POLLIN, 0};
  if (poll(&item, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[65536];
  const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  pending_.append(buffer, static_cast<size_t>(got));
  return true;
}

// Takes one reply off the front of pending_, filling it as needed. One deadline covers headers and
// body together; if it passes during the body, the part received so far is returned.
RawReply RawConnection::Read(std::chrono::milliseconds timeout, bool head) {
  RawReply reply;
  if (fd_ < 0) return reply;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  size_t end = std::string::npos;
  while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (!Fill(deadline)) return reply;
  }
  std::istringstream head_lines(pending_.substr(0, end));
  std::string line;
  std::getline(head_lines, line);
  if (std::sscanf(line.c_str(), "HTTP/1.%*d %d", &reply.status) != 1) reply.status = -1;
  while (std::getline(head_lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t start = colon + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    // A repeated header keeps its last value.
    reply.headers[name] = line.substr(start);
  }
  pending_.erase(0, end + 4);
  size_t length = 0;
  // Replies to HEAD and 304 replies may state a length but carry no body; waiting for one would
  // use up the time-out or swallow the next reply.
  if (!head && reply.status != 304 && reply.headers.count("content-length")) {
    length = std::stoul(reply.headers["content-length"]);
  }
  while (pending_.size() < length) {
    if (!Fill(deadline)) break;
  }
  reply.body = pending_.substr(0, length);
  // Bytes past the body stay for the next Read: with 50 pending and a length of 20, 30 remain.
  pending_.erase(0, std::min(length, pending_.size()));
  return reply;
}

// Reads straight from the socket and leaves pending_ alone. Arriving bytes do not extend the
// deadline, and a reset counts as closed just like an orderly end.
bool RawConnection::ClosedWithin(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd item{fd_, POLLIN, 0};
    if (poll(&item, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return true;
  }
}

}  // namespace hg::server::testing
