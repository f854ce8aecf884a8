// The built hushgrove-server started for a benchmark: spawned with its stdout on a pipe, its port
// read from the address line it prints, stopped with SIGTERM.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace hg::bench {

// Starts `args` (args[0] the binary); sets `pid` and returns the port it listens on, 0 when it
// did not start.
inline int SpawnServer(std::vector<std::string> args, pid_t* pid) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const int spawned = posix_spawn(pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    *pid = 0;
    return 0;
  }
  int port = 0;
  FILE* output = fdopen(pipeFds[0], "r");
  char line[256] = {};
  if (fgets(line, sizeof line, output)) {
    std::sscanf(line, "Hushgrove is running at http://%*[^:]:%d/", &port);
  }
  fclose(output);
  return port;
}

inline void StopServer(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace hg::bench
