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
  const std::string deployment =
      std::string(HUSHGROVE_SOURCE_DIR) + "/content/config/deployment.json";
  std::string text;
  if (!ReadTextFile(deployment, &text)) GTEST_SKIP() << "no content/config/deployment.json yet";
  const nlohmann::json app = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(app.is_object());
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(LoadServerConfig(kDefaultConfig, &config, &error)) << error;
  // Every value the two files share must agree, or the app's requests are refused.
  for (const auto& [key, value] :
       {std::pair{"accessCode", config.accessCode}, std::pair{"gameId", config.gameId},
        std::pair{"publicApiKey", config.publicApiKey}}) {
    const auto found = app.find(key);
    if (found != app.end()) {
      EXPECT_EQ(*found, value) << key;
    }
  }
}

TEST(ServerConfigTest, UnusableConfigsAreRefused) {
  const char* const cases[] = {
      "",
      "[]",
      R"({"gameId":"hushgrove","publicApiKey":"k"})",
      R"({"accessCode":"","gameId":"hushgrove","publicApiKey":"k"})",
      R"({"accessCode":"Rk2TvQ8w","gameId":7,"publicApiKey":"k"})",
      R"({"accessCode":"Rk2TvQ8w","gameId":"a/b","publicApiKey":"k"})",
  };
  for (const char* text : cases) {
    ServerConfig config;
    std::string error;
    EXPECT_FALSE(ReadServerConfig(text, &config, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace hg::server
