// A stopping instance (SIGTERM, as systemd and a rolling restart send it) answers the requests it
// has, closes its idle keep-alive connections at once, accepts no new ones and exits within 1 s:
// a proxy in front sees refusals and closes it can retry elsewhere, never a lost reply.
#include <signal.h>

#include <thread>

#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

using namespace std::chrono_literals;

TEST(DrainTest, SigtermAnswersWhatItHasClosesIdleConnectionsAndExitsWithinOneSecond) {
  TempDir dir;
  // More than the loopback socket buffers hold: its reply is still being written at the stop.
  const std::string big(8 << 20, 'x');
  WriteFile(dir.path() / "web" / "big.bin", big);
  WriteFile(dir.path() / "web" / "small.txt", "small");
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({"--db", (dir.path() / "lists.sqlite3").string(), "--web-root",
                            (dir.path() / "web").string(), "--threads", "2"},
                           &error))
      << error;
  std::vector<RawConnection> idle(4);
  for (RawConnection& connection : idle) {
    ASSERT_TRUE(connection.Connect(server.port()));
    ASSERT_TRUE(connection.Send("GET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n"));
    const RawReply first = connection.Read(2000ms);
    ASSERT_EQ(first.status, 200);
    EXPECT_NE(first.Header("connection"), "close");
  }
  std::vector<RawConnection> asking(2);
  for (RawConnection& connection : asking) {
    ASSERT_TRUE(connection.Connect(server.port()));
    ASSERT_TRUE(connection.Send("GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  std::this_thread::sleep_for(50ms);  // the big replies are under way

  const auto start = std::chrono::steady_clock::now();
  kill(server.pid(), SIGTERM);
  for (RawConnection& connection : idle) {
    EXPECT_TRUE(connection.ClosedWithin(200ms)) << "an idle connection closes at once";
  }
  // The clients of the big replies read on only now, well after the stop began.
  std::this_thread::sleep_for(300ms);
  for (RawConnection& connection : asking) {
    const RawReply reply = connection.Read(2000ms);
    EXPECT_EQ(reply.status, 200) << "a request that had arrived is answered";
    EXPECT_EQ(reply.body.size(), big.size());
    EXPECT_TRUE(connection.ClosedWithin(500ms)) << "and then the connection is closed";
  }
  server.Kill(SIGTERM);  // waits for the exit
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  RawConnection late;
  EXPECT_FALSE(late.Connect(server.port())) << "nothing listens any more";
}

}  // namespace
}  // namespace hg::server::testing
