// The built binary under floods of clients, all on loopback: clients that ask for a large file
// and never read it must not pin the machine's TCP memory, and others are served meanwhile.
#include <sys/resource.h>

#include <fstream>
#include <random>
#include <thread>

#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The kernel's TCP memory in bytes (/proc/net/sockstat counts pages), both ends of every
// loopback connection included.
int64_t TcpMemoryBytes() {
  std::ifstream in("/proc/net/sockstat");
  std::string word;
  while (in >> word) {
    if (word != "TCP:") continue;
    std::string key;
    int64_t value = 0;
    while (in >> key >> value) {
      if (key == "mem") return value * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
    }
  }
  return -1;
}

// Enough descriptors for the clients of one test.
void RaiseOwnDescriptorLimit(rlim_t wanted) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// 2,000 clients (within the caps: 200 from each of ten addresses) ask for a 1.4 MB file and read
// nothing. Each client caps its own receive buffer: on loopback its unread bytes count in the
// same machine's memory, which on a real network would sit on the phone. The server's share is
// bounded by its send buffers and its send budget.
TEST(ServerFloodTest, NeverReadingClientsKeepTcpMemoryBoundedWhileOthersAreServed) {
  constexpr int kClients = 2000;
  RaiseOwnDescriptorLimit(kClients + 256);
  TempDir dir;
  std::string pack(1'400'000, '\0');
  std::mt19937 random(7);
  for (char& byte : pack) byte = static_cast<char>(random());
  WriteFile(dir.path() / "web" / "pack.bin", pack);
  WriteFile(dir.path() / "web" / "index.html", "<p>hello</p>");
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", (dir.path() / "db.sqlite3").string(), "--web-root",
                            (dir.path() / "web").string(), "--threads", "4"},
                           &error))
      << error;
  const int64_t before = TcpMemoryBytes();
  ASSERT_GE(before, 0);
  std::vector<std::unique_ptr<RawConnection>> clients;
  for (int i = 0; i < kClients; ++i) {
    auto client = std::make_unique<RawConnection>();
    ASSERT_TRUE(client->Connect(server.port(), "127.0.0." + std::to_string(2 + i % 10), 16384));
    ASSERT_TRUE(client->Send("GET /pack.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
    clients.push_back(std::move(client));
  }
  int64_t peak = 0;
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < milliseconds(3000)) {
    peak = std::max(peak, TcpMemoryBytes() - before);
    std::this_thread::sleep_for(milliseconds(20));
  }
  RawConnection other;
  ASSERT_TRUE(other.Connect(server.port(), "127.0.0.20"));
  ASSERT_TRUE(other.Send("GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"));
  const RawReply reply = other.Read(milliseconds(3000));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "<p>hello</p>");
  EXPECT_LT(peak, int64_t{256} << 20) << "peak TCP memory " << (peak >> 20) << " MiB";
  EXPECT_TRUE(server.Alive());
}

}  // namespace
}  // namespace hg::server::testing
