// A throw-away PostgreSQL cluster for the tests (Debian's postgresql: initdb and pg_ctl in a
// temporary folder, listening on a Unix socket only). PostgreSQL refuses to run as root, so under
// root its programs run as the "postgres" user the package creates.
#pragma once

#include <memory>
#include <string>

#include "ServerFixture.h"

namespace hg::server::testing {

class PostgresCluster {
 public:
  // The cluster shared by the test binary, started on first use; null (with `error`) when it
  // cannot be started.
  static PostgresCluster* Shared(std::string* error);
  // A cluster of the caller's own, for tests that stop or pause it; null (with `error`) when it
  // cannot be started.
  static std::unique_ptr<PostgresCluster> Own(std::string* error);
  ~PostgresCluster();

  // A new, empty database's URL.
  std::string NewDatabase(std::string* error);

  // Faults: every process of the cluster stopped with SIGSTOP (a hung host) and let go again;
  // the server shut down at once and started again on the same data.
  bool Pause();
  bool Resume();
  bool Halt();
  bool Restart();

 private:
  explicit PostgresCluster(int portOffset) : portOffset_(portOffset) {}
  bool Start(std::string* error);
  bool Launch();
  bool Signal(int signal);
  int portOffset_ = 0;
  std::unique_ptr<TempDir> dir_;
  std::string bin_;
  std::string socketDir_;
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
};

}  // namespace hg::server::testing
