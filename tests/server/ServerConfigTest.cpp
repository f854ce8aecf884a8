// The server's deployment values: the shipped defaults, the app's deployment config they must
// match, and config files that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ServerConfig.h"
#include "TextFile.h"

namespace hg::server {
namespace {

const std::string kDefaultConfig =
    std::string(HUSHGROVE_SOURCE_DIR) + "/server/config.default.json";

TEST(ServerConfigTest, ShippedDefaults) {
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(LoadServerConfig(kDefaultConfig, &config, &error)) << error;
  EXPECT_EQ(config.accessCode, "Rk2TvQ8w");
  EXPECT_EQ(config.gameId, "hushgrove");
  EXPECT_EQ(config.publicApiKey, "hg-public-3f9a1c");
}

TEST(ServerConfigTest, DefaultsMatchTheAppsDeploymentConfig) {
  // The server reads the app's deployment file as it is; its values and the defaults must agree,
  // or the app's requests are refused.
  const std::string deployment =
      std::string(HUSHGROVE_SOURCE_DIR) + "/content/config/deployment.json";
  std::string text;
  if (!ReadTextFile(deployment, &text)) GTEST_SKIP() << "no content/config/deployment.json yet";
  ServerConfig app;
  ServerConfig defaults;
  std::string error;
  ASSERT_TRUE(ReadServerConfig(text, &app, &error)) << error;
  ASSERT_TRUE(LoadServerConfig(kDefaultConfig, &defaults, &error)) << error;
  EXPECT_EQ(app.accessCode, defaults.accessCode);
  EXPECT_EQ(app.gameId, defaults.gameId);
  EXPECT_EQ(app.publicApiKey, defaults.publicApiKey);
}

TEST(ServerConfigTest, UnusableConfigsAreRefused) {
  const char* const cases[] = {
      "",
      "[]",
      R"({"accessCode":"Rk2TvQ8w","gameId":"hushgrove","publicApiKey":"k"})",
      R"({"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":"Rk2TvQ8w","contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":{"accessCode":""},"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w"},"contentPacks":{"gameId":7,"publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w"},"contentPacks":{"gameId":"a/b","publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w"},"contentPacks":{"gameId":"hushgrove"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w","acceptedAccessCodes":"old"},"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w","acceptedAccessCodes":[""]},"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w","acceptedAccessCodes":[7]},"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w","baseUrl":3},"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"}})",
      R"({"community":{"accessCode":"Rk2TvQ8w"},"contentPacks":{"gameId":"hushgrove","publicApiKey":"k"},"learnMore":"x"})",
  };
  for (const char* text : cases) {
    ServerConfig config;
    std::string error;
    EXPECT_FALSE(ReadServerConfig(text, &config, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ServerConfigTest, AcceptsTheCodeAndTheCodesOfARotation) {
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(ReadServerConfig(
      R"({"community":{"accessCode":"New2","acceptedAccessCodes":["Old1"]},"contentPacks":{"gameId":"g","publicApiKey":"k"}})",
      &config, &error))
      << error;
  for (const auto& [code, accepted] : std::vector<std::pair<std::string, bool>>{
           {"New2", true}, {"Old1", true}, {"", false}, {"New", false}, {"Old1 ", false}}) {
    EXPECT_EQ(config.AcceptsAccessCode(code), accepted) << code;
  }
}

}  // namespace
}  // namespace hg::server
