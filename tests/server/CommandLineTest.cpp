// hushgrove-server's flags and commands.
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "ServerFixture.h"

namespace hg::server {
namespace {

// Three different paths, so an expectation shows which default reached which field.
CommandDefaults Defaults() {
  return {"/data/community.sqlite3", "/bin/config.default.json", "/bin/seed.json"};
}

// An empty argument list is valid and means serve. The time and header limits are pinned to exact
// values, while the two connection caps need only be above 0, so they can be tuned without
// touching this test.
TEST(CommandLineTest, DefaultsServeOnLoopback8080) {
  CommandLine command;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, Defaults(), &command, &error)) << error;
  EXPECT_EQ(command.kind, CommandKind::Serve);
  EXPECT_EQ(command.settings.host, "127.0.0.1");
  EXPECT_EQ(command.settings.port, 8080);
  EXPECT_EQ(command.databasePath, "/data/community.sqlite3");
  EXPECT_EQ(command.configPath, "/bin/config.default.json");
  EXPECT_EQ(command.seedPath, "/bin/seed.json");
  const HttpLimits& limits = command.settings.limits;
  EXPECT_EQ(limits.headerTimeout, std::chrono::seconds(10));
  EXPECT_EQ(limits.idleTimeout, std::chrono::seconds(5));
  EXPECT_EQ(limits.maxHeaderBytes, 16u * 1024);
  EXPECT_EQ(limits.maxHeaderFields, 100u);
  EXPECT_GT(limits.maxConnections, 0);
  EXPECT_GT(limits.maxConnectionsPerAddress, 0);
}

// DefaultsFor looks at what exists on disk. No seed.json is written in either layout, yet its path
// is expected beside the config, so the location cannot hinge on finding the seed file itself.
TEST(CommandLineTest, ConfigAndSeedBesideTheBinaryOrWhereThePackagePutsThem) {
  testing::TempDir dir;
  const std::string build = (dir.path() / "build").string();
  const std::string bin = (dir.path() / "usr" / "bin").string();
  testing::WriteFile(dir.path() / "build" / "config.default.json", "{}");
  // Makes usr/bin exist, as the expected path climbs out of it through "..".
  testing::WriteFile(dir.path() / "usr" / "bin" / "hushgrove-server", "");
  testing::WriteFile(dir.path() / "usr" / "share" / "hushgrove" / "config.default.json", "{}");
  EXPECT_EQ(DefaultsFor(build).configPath, build + "/config.default.json");
  EXPECT_EQ(DefaultsFor(build).seedPath, build + "/seed.json");
  EXPECT_EQ(DefaultsFor(bin).configPath, bin + "/../share/hushgrove/config.default.json");
  EXPECT_EQ(DefaultsFor(bin).seedPath, bin + "/../share/hushgrove/seed.json");
}

// Port 0 is a valid value here, and so is 0 for --max-per-address below.
TEST(CommandLineTest, FlagsSetTheirValues) {
  CommandLine command;
  std::string error;
  ASSERT_TRUE(
      ParseCommandLine({"--host", "10.0.0.2", "--port", "0", "--web-root", "build/web", "--packs",
                        "build/packs", "--db", "x.db", "--config", "c.json", "--seed", "s.json"},
                       Defaults(), &command, &error))
      << error;
  EXPECT_EQ(command.settings.host, "10.0.0.2");
  EXPECT_EQ(command.settings.port, 0);
  EXPECT_EQ(command.settings.webRoot, "build/web");
  EXPECT_EQ(command.settings.packsDir, "build/packs");
  EXPECT_EQ(command.databasePath, "x.db");
  EXPECT_EQ(command.configPath, "c.json");
  EXPECT_EQ(command.seedPath, "s.json");
  // Parses into the same command again; only the fields named by these flags are checked
  // afterwards.
  ASSERT_TRUE(ParseCommandLine({"--threads", "3", "--max-connections", "10", "--max-per-address",
                                "0", "--header-timeout", "2", "--idle-timeout", "1"},
                               Defaults(), &command, &error))
      << error;
  EXPECT_EQ(command.settings.threads, 3);
  EXPECT_EQ(command.settings.limits.maxConnections, 10);
  EXPECT_EQ(command.settings.limits.maxConnectionsPerAddress, 0);
  EXPECT_EQ(command.settings.limits.headerTimeout, std::chrono::seconds(2));
  EXPECT_EQ(command.settings.limits.idleTimeout, std::chrono::seconds(1));
}

TEST(CommandLineTest, RoomFlagsSetTheRoomLimits) {
  CommandLine command;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, Defaults(), &command, &error));
  // A copy, not a reference, because the second parse below writes into the same command.
  const RoomLimits defaults = command.settings.rooms;
  EXPECT_EQ(defaults.maxSeats, 20);
  EXPECT_EQ(defaults.maxMessageBytes, 16u * 1024);
  EXPECT_EQ(defaults.roomIdle, std::chrono::hours(2));
  EXPECT_TRUE(command.roomKeyPath.empty());
  // Both timeouts are given in seconds: "60" becomes a roomIdle of 60 s in place of the default 2
  // hours. A 0 is accepted for --room-join-failures, unlike for the timeouts.
  ASSERT_TRUE(ParseCommandLine(
      {"--room-key", "/etc/room.key", "--rooms-per-address", "3", "--room-join-failures", "0",
       "--room-messages-per-second", "7", "--room-idle-timeout", "60", "--room-hello-timeout", "2"},
      Defaults(), &command, &error))
      << error;
  const RoomLimits& rooms = command.settings.rooms;
  EXPECT_EQ(command.roomKeyPath, "/etc/room.key");
  EXPECT_EQ(rooms.roomsPerAddress, 3);
  EXPECT_EQ(rooms.joinFailuresPerAddress, 0);
  EXPECT_EQ(rooms.messagesPerSecond, 7);
  EXPECT_EQ(rooms.roomIdle, std::chrono::seconds(60));
  EXPECT_EQ(rooms.helloTimeout, std::chrono::seconds(2));
}

TEST(CommandLineTest, LanListensOnEveryInterface) {
  CommandLine command;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--host", "127.0.0.1", "--lan"}, Defaults(), &command, &error));
  EXPECT_TRUE(command.lan);
  EXPECT_EQ(command.settings.host, "0.0.0.0");
}

// The flag comes before the command in the first call and after its argument in the second. Both
// parse into one command, so the second must replace kind, argument and path left by the first.
TEST(CommandLineTest, ListsCommandsTakeTheirArgumentAndFlagsAnywhere) {
  CommandLine command;
  std::string error;
  ASSERT_TRUE(
      ParseCommandLine({"--db", "x.db", "lists", "add", "new.json"}, Defaults(), &command, &error));
  EXPECT_EQ(command.kind, CommandKind::ListsAdd);
  EXPECT_EQ(command.argument, "new.json");
  EXPECT_EQ(command.databasePath, "x.db");
  ASSERT_TRUE(
      ParseCommandLine({"lists", "remove", "12", "--db", "y.db"}, Defaults(), &command, &error));
  EXPECT_EQ(command.kind, CommandKind::ListsRemove);
  EXPECT_EQ(command.argument, "12");
  EXPECT_EQ(command.databasePath, "y.db");
}

// Covers a flag without its value, text where a number belongs, numbers out of range, unknown
// flags and commands, and a lists command lacking its verb or argument. 65536 is one above the
// highest port. Zero is refused for the header, idle, room idle and hello timeouts, though other
// flags take it. --room-seats is refused as well: maxSeats has a default of 20 but no such flag.
TEST(CommandLineTest, MistakesAreReported) {
  const std::vector<std::vector<std::string>> cases = {
      {"--port"},
      {"--port", "http"},
      {"--port", "65536"},
      {"--port", "-1"},
      {"--colour", "red"},
      {"lists"},
      {"lists", "add"},
      {"lists", "show", "1"},
      {"start"},
      {"--header-timeout", "0"},
      {"--idle-timeout", "x"},
      {"--max-connections", "-5"},
      {"--room-idle-timeout", "0"},
      {"--room-hello-timeout", "0"},
      {"--room-seats", "4"},
      {"--rooms-per-address", "many"},
  };
  for (const auto& args : cases) {
    // Fresh for each case, so an error text left by an earlier case cannot satisfy the check
    // below.
    CommandLine command;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, Defaults(), &command, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace hg::server
