// The network helpers: the deployment file, paths from outside input, query encoding and the
// plain-HTTP warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "backends/headless/DiskFiles.h"
#include "backends/headless/HeadlessApp.h"
#include "net/DeploymentConfig.h"
#include "platform/SafePath.h"

namespace hg {
namespace {

// The codes of content/strings/locales.json, in its order.
std::vector<std::string> ShippedLocales() {
  std::ifstream in(std::string(HUSHGROVE_SOURCE_DIR) + "/content/strings/locales.json");
  const nlohmann::json locales = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> codes;
  if (locales.is_array())
    for (const nlohmann::json& l : locales)
      if (l.is_object() && l.contains("code") && l["code"].is_string())
        codes.push_back(l["code"].get<std::string>());
  return codes;
}

TEST(Deployment, ShippedFileHoldsTheDeploymentValues) {
  HeadlessApp app;
  const DeploymentConfig c = ReadDeploymentConfig(app.files);
  EXPECT_EQ(c.communityBaseUrl, "");
  EXPECT_EQ(c.accessCode, "Rk2TvQ8w");
  EXPECT_EQ(c.contentPackBaseUrl, "");
  EXPECT_EQ(c.gameId, "hushgrove");
  EXPECT_EQ(c.publicApiKey, "hg-public-3f9a1c");
  EXPECT_EQ(c.enabledLanguages, ShippedLocales());  // every shipped locale, in its order
  EXPECT_EQ(c.limits.connectTimeoutMs, 10000);
  EXPECT_EQ(c.limits.totalTimeoutMs, 30000);
  EXPECT_EQ(c.limits.maxBodyBytes, 16u << 20);
}

TEST(Deployment, ParseRefusesWrongTypesAndKeepsDefaultsForMissingMembers) {
  DeploymentConfig c;
  std::string error;
  EXPECT_TRUE(ParseDeploymentConfig(R"({"community":{"accessCode":"abc"}})", &c, &error));
  EXPECT_EQ(c.accessCode, "abc");
  EXPECT_EQ(c.limits.totalTimeoutMs, HttpLimits{}.totalTimeoutMs);
  for (const char* bad : {"", "[]", R"({"community":[]})", R"({"community":{"baseUrl":1}})",
                          R"({"http":{"totalTimeoutMs":-5}})", R"({"enabledLanguages":"en"})",
                          R"({"enabledLanguages":[1]})", R"({"learnMore":"help"})",
                          R"({"learnMore":{"plUrl":false}})"}) {
    error.clear();
    EXPECT_FALSE(ParseDeploymentConfig(bad, &c, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Deployment, ValuesServedByTheOriginWinOverTheShippedOnes) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hg-deployment-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "config");
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream(root / "config" / name) << text;
  };
  write("deployment.json", R"({"community":{"baseUrl":"","accessCode":"Shipped1"},
    "contentPacks":{"gameId":"hushgrove","publicApiKey":"shipped-key"},
    "enabledLanguages":["en","pl"],"learnMore":{"url":"help/en.html"}})");
  DiskFiles files(root.string(), (root / "data").string(), (root / "desktop").string());
  struct Case {
    const char* served;  // nullptr: the origin did not answer
    const char* accessCode;
    const char* communityBaseUrl;
    const char* publicApiKey;
    const char* learnMoreUrl;
  };
  const Case cases[] = {
      {nullptr, "Shipped1", "", "shipped-key", "help/en.html"},
      {R"({"community":{"accessCode":"Served22","baseUrl":"https://lists.example.org"},
          "contentPacks":{"gameId":"hushgrove","publicApiKey":"served-key"}})",
       "Served22", "https://lists.example.org", "served-key", "help/en.html"},
      {R"({"learnMore":{"url":"https://example.org/rules"}})", "Shipped1", "", "shipped-key",
       "https://example.org/rules"},
      // A page instead of the values (a static host's fallback), or a wrong type: all left out.
      {"<!doctype html>", "Shipped1", "", "shipped-key", "help/en.html"},
      {R"({"community":{"accessCode":"Served22","baseUrl":5}})", "Shipped1", "", "shipped-key",
       "help/en.html"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(root / "config" / "deployment.served.json");
    if (c.served) write("deployment.served.json", c.served);
    const DeploymentConfig config = ReadDeploymentConfig(files);
    const std::string label = c.served ? c.served : "(none)";
    EXPECT_EQ(config.accessCode, c.accessCode) << label;
    EXPECT_EQ(config.communityBaseUrl, c.communityBaseUrl) << label;
    EXPECT_EQ(config.publicApiKey, c.publicApiKey) << label;
    EXPECT_EQ(config.learnMoreUrl, c.learnMoreUrl) << label;
    EXPECT_EQ(config.gameId, "hushgrove") << label;
    EXPECT_EQ(config.enabledLanguages, (std::vector<std::string>{"en", "pl"})) << label;
  }
  std::filesystem::remove_all(root);
}

TEST(SafePath, OnlyPathsStrictlyInsideAreJoined) {
  const struct {
    const char* path;
    bool safe;
  } cases[] = {
      {"a.pack", true},
      {"packs/en/a.pack", true},
      {"./a.pack", true},
      {"a..b", true},
      {"...csv", true},
      {"a//b", true},
      {"", false},
      {"/etc/passwd", false},
      {"\\share\\x", false},
      {"C:/x", false},
      {"..", false},
      {"../x", false},
      {"a/../../x", false},
      {"a/..", false},
      {"a\\..\\..\\x", false},
      {".", false},
      {"a/.", false},
      {"a/", false},
  };
  for (const auto& c : cases) {
    std::string out = "unset";
    EXPECT_EQ(JoinInside("/data", c.path, &out), c.safe) << c.path;
    EXPECT_EQ(out, c.safe ? std::string("/data/") + c.path : "unset") << c.path;
  }
  EXPECT_FALSE(IsSafeRelativePath(std::string("a\0b", 3)));
  EXPECT_EQ(ParentPath("/data/packs/en/a.pack"), "/data/packs/en");
}

TEST(QueryEncoding, EverythingButUnreservedIsPercentEncoded) {
  EXPECT_EQ(EncodeQueryValue("abc-_.~XYZ09"), "abc-_.~XYZ09");
  EXPECT_EQ(EncodeQueryValue("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(EncodeQueryValue(""), "");
}

TEST(PlainHttpWarning, OnlyForHostsOtherThanLoopbackAndOncePerHost) {
  HeadlessApp app;
  for (const char* url : {"http://127.0.0.1:8080", "http://localhost/x", "http://[::1]:9/",
                          "https://lists.example.org", ""})
    WarnIfPlainHttp(url);
  EXPECT_EQ(app.LogCount(LogLevel::Warning), 0);
  WarnIfPlainHttp("http://user:secret@lists.example.org:8080/api");
  WarnIfPlainHttp("http://lists.example.org:8080/other");
  EXPECT_EQ(app.LogCount(LogLevel::Warning), 1);
  EXPECT_TRUE(app.LogContains("Plain HTTP to lists.example.org:8080"));
  EXPECT_FALSE(app.LogContains("secret"));
}

}  // namespace
}  // namespace hg
