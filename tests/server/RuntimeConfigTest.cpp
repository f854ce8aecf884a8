// The app's runtime values come from the server's config at request time (GET /deployment.json),
// and SIGHUP puts an edited config in force without a restart: the access code rotates with no
// refused request, and a config that cannot be used leaves the previous one in force.
#include <signal.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerProcess.h"

namespace hg::server::testing {
namespace {

std::string Config(const std::string& code, const std::vector<std::string>& accepted = {}) {
  nlohmann::json json = {
      {"community", {{"accessCode", code}, {"baseUrl", "https://lists.example.org"}}},
      {"contentPacks", {{"gameId", "hushgrove"}, {"publicApiKey", "hg-public-3f9a1c"}}},
      {"learnMore", {{"url", "help/en.html"}}},
      {"enabledLanguages", {"en"}}};
  if (!accepted.empty()) json["community"]["acceptedAccessCodes"] = accepted;
  return json.dump();
}

class RuntimeConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(configPath_, Config("OldCode1"));
    std::string error;
    ASSERT_TRUE(server_.Start(
        {"--db", (dir_.path() / "lists.sqlite3").string(), "--config", configPath_.string()},
        &error))
        << error;
  }

  int Status(const std::string& code) {
    httplib::Client client("127.0.0.1", server_.port());
    auto reply = client.Get("/bridge.php?spw=" + code + "&rm=meta");
    return reply ? reply->status : -1;
  }
  nlohmann::json Served() {
    httplib::Client client("127.0.0.1", server_.port());
    auto reply = client.Get("/deployment.json");
    if (!reply || reply->status != 200) return nullptr;
    return nlohmann::json::parse(reply->body, nullptr, false);
  }
  // How often the server has read its config again so far (its log says so each time).
  int Reloads() {
    const std::string log = server_.Log();
    int count = 0;
    for (size_t at = log.find("config "); at != std::string::npos;
         at = log.find("config ", at + 1)) {
      if (log.compare(at, 15, "config reloaded") == 0 ||
          log.compare(at, 19, "config not reloaded") == 0)
        ++count;
    }
    return count;
  }
  // Rewrites the config, sends SIGHUP and waits (at most 2 s) until the server has read it.
  void Reload(const std::string& text) {
    const int before = Reloads();
    WriteFile(configPath_, text);
    kill(server_.pid(), SIGHUP);
    for (int i = 0; i < 200 && Reloads() == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(Reloads(), before) << server_.Log();
  }
  std::string ServedCode() {
    const nlohmann::json served = Served();
    return served.is_object() ? served["community"].value("accessCode", "") : "";
  }

  TempDir dir_;
  std::filesystem::path configPath_ = dir_.path() / "config.json";
  ServerProcess server_;
};

TEST_F(RuntimeConfigTest, AppValuesComeFromTheServersConfig) {
  httplib::Client client("127.0.0.1", server_.port());
  auto reply = client.Get("/deployment.json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json");
  EXPECT_FALSE(reply->get_header_value("ETag").empty());
  const nlohmann::json served = nlohmann::json::parse(reply->body, nullptr, false);
  const nlohmann::json expected = {
      {"community", {{"accessCode", "OldCode1"}, {"baseUrl", "https://lists.example.org"}}},
      {"contentPacks", {{"gameId", "hushgrove"}, {"publicApiKey", "hg-public-3f9a1c"}}},
      {"learnMore", {{"url", "help/en.html"}}}};
  EXPECT_EQ(served, expected) << "only the app's runtime values, as the config has them";
}

TEST_F(RuntimeConfigTest, AccessCodeRotatesOnSighupWithNoRefusedRequest) {
  // Players keep asking with whichever code their app holds while the operator rotates.
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::atomic<int> answered{0};
  std::string current = "OldCode1";
  std::atomic<const std::string*> heldCode{&current};
  std::thread players([&] {
    httplib::Client client("127.0.0.1", server_.port());
    client.set_keep_alive(true);
    while (!stop) {
      auto reply = client.Get("/bridge.php?spw=" + *heldCode.load() + "&rm=meta");
      if (!reply || reply->status != 200) ++refused;
      ++answered;
    }
  });
  // 1. The new code is accepted beside the old one; the app is still given the old one.
  Reload(Config("OldCode1", {"NewCode2"}));
  EXPECT_EQ(ServedCode(), "OldCode1");
  EXPECT_EQ(Status("NewCode2"), 200);
  // 2. The app is given the new code; the old one, held by apps started before, still works.
  Reload(Config("NewCode2", {"OldCode1"}));
  EXPECT_EQ(ServedCode(), "NewCode2");
  EXPECT_EQ(Status("OldCode1"), 200);
  static const std::string next = "NewCode2";
  heldCode = &next;  // the players' apps restart and take the new code
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // 3. The old code is dropped.
  Reload(Config("NewCode2"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  stop = true;
  players.join();
  EXPECT_EQ(Status("OldCode1"), 403);
  EXPECT_EQ(Status("NewCode2"), 200);
  EXPECT_GT(answered.load(), 10);
  EXPECT_EQ(refused.load(), 0);
  const nlohmann::json served = Served();
  EXPECT_FALSE(served["community"].contains("acceptedAccessCodes"))
      << "codes the app is not to use are never handed out";
  EXPECT_NE(server_.Log().find("config reloaded"), std::string::npos) << server_.Log();
  EXPECT_EQ(server_.Log().find("NewCode2"), std::string::npos) << "no code in the log";
}

TEST_F(RuntimeConfigTest, UnusableConfigOnSighupKeepsThePreviousOne) {
  for (const char* text : {"{not json", R"({"community":{"accessCode":"X"}})", ""}) {
    Reload(text);
    EXPECT_EQ(Status("OldCode1"), 200) << text;
    EXPECT_EQ(ServedCode(), "OldCode1") << text;
  }
  EXPECT_NE(server_.Log().find("config not reloaded"), std::string::npos) << server_.Log();
  // And a good one afterwards is taken.
  Reload(Config("NewCode2"));
  EXPECT_EQ(ServedCode(), "NewCode2");
  EXPECT_EQ(Status("OldCode1"), 403);
}

}  // namespace
}  // namespace hg::server::testing
