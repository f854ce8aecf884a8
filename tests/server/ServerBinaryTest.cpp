// The built hushgrove-server binary: it prints its address on one line, answers there with its
// default config and seed lists, and ends cleanly on SIGTERM.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "ServerFixture.h"

// Starts the real program as a child process and follows it from its first line of output to its
// exit code. A pipe carries the child's stdout: the test reads the address from it, sends requests
// to that port, then signals the child and waits for it. Only after that does it read the pipe to
// its end, when nothing more can be written.
extern char** environ;

namespace hg::server::testing {
namespace {

const std::string kBinary = std::string(HUSHGROVE_BINARY_DIR) + "/server/hushgrove-server";

TEST(ServerBinaryTest, PrintsItsAddressServesAndStopsOnSigterm) {
  TempDir dir;
  const std::string database = (dir.path() / "community.sqlite3").string();
  WriteFile(dir.path() / "web" / "index.html", "<p>hello</p>");
  const std::string webRoot = (dir.path() / "web").string();
  // Port 0 lets the system choose a free port, which is why the test has to learn it from the
  // printed line.
  std::vector<std::string> args = {kBinary, "--port", "0", "--db", database, "--web-root", webRoot};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, kBinary.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go, or the pipe would never report its end and the
  // last fgets would block forever.
  close(pipeFds[1]);

  FILE* output = fdopen(pipeFds[0], "r");
  char line[256] = {};
  const bool gotLine = fgets(line, sizeof line, output) != nullptr;
  int port = 0;
  const bool parsed =
      gotLine && std::sscanf(line, "Hushgrove is running at http://127.0.0.1:%d/", &port) == 1;
  // A plain if instead of an assertion, so that after an unreadable first line the child is still
  // signalled and collected; the assertion follows at the end.
  if (parsed) {
    // sscanf is satisfied once it has read the number, so the full comparison checks the slash and
    // the line break behind it.
    EXPECT_EQ(std::string(line),
              "Hushgrove is running at http://127.0.0.1:" + std::to_string(port) + "/\n");
    httplib::Client client("127.0.0.1", port);
    auto meta = client.Get("/bridge.php?spw=Rk2TvQ8w&rm=meta");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->status, 200);
    EXPECT_EQ(meta->body.substr(0, 12), "[[\"en\",\"de\",");
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<p>hello</p>");
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  char rest[256];
  EXPECT_EQ(fgets(rest, sizeof rest, output), nullptr) << "exactly one line on stdout";
  fclose(output);
  ASSERT_TRUE(parsed) << "first line: " << line;
  // A process ended by the signal's default action would not count as exited, so this shows that
  // the server handles SIGTERM and returns by itself.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace hg::server::testing
