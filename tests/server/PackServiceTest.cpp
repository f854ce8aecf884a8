// The content-pack service over loopback: the authorization header, path escapes, unknown
// games and files, and ranges of a pack's clips.
#include "Crypto.h"
#include "ServerFixture.h"

namespace hg::server::testing {
namespace {

// Sends requests to a running server whose packs folder holds one small English pack. SetUp lets
// ServerTest prepare the server and folders, then writes the pack and a file outside it. Most
// tests use the header from Authorized, so that the path alone decides the status; the header
// tests do the reverse and keep a path that exists. The bytes in clips_ are both what is written
// to disk and what replies are compared with.
class PackServiceTest : public ServerTest {
 protected:
  // The base SetUp has to run first, because the files below go into folders that belong to
  // ServerTest.
  void SetUp() override {
    ServerTest::SetUp();
    WriteFile(packs_ / "en" / "manifest.json", R"({"locale":"en","voice":"male","entries":{}})");
    // Two halves of 3000 bytes with different values, so a range across the middle shows whether
    // it starts and ends at the right byte. The value 0xfe never occurs in UTF-8, so treating the
    // clips as text would show too.
    clips_ = std::string(3000, '\x01') + std::string(3000, '\xfe');
    WriteFile(packs_ / "en" / "clips.bin", clips_);
    // A file beside the packs folder that no request may reach.
    WriteFile(dir_.path() / "secret.txt", "not for you");
  }

  // The value depends only on the game id and the public key, not on the path, so one header
  // serves every request.
  httplib::Headers Authorized() const {
    return {{"X-Authorization", Sha256Base64("hushgrove:hg-public-3f9a1c")}};
  }

  std::string clips_;
};

TEST_F(PackServiceTest, AuthorizationHeaderIsBase64OfSha256OfGameIdAndKey) {
  // Worked out independently: printf 'hushgrove:hg-public-3f9a1c' | openssl dgst -sha256 -binary |
  // base64
  EXPECT_EQ(Sha256Base64("hushgrove:hg-public-3f9a1c"),
            "pr4OZYi1oKAG2/UfNux2p7DXHlcJGd+ABesUIjjrBaQ=");
  // A SHA-256 digest has 32 bytes. Base64 turns each started group of 3 into 4 characters: 11
  // groups give 44, the last of them a padding sign.
  EXPECT_EQ(Sha256Base64("hushgrove:hg-public-3f9a1c").size(), 44u);
}

TEST_F(PackServiceTest, WrongOrMissingHeaderGets401WithNoBody) {
  // In order: no header, an empty value, the digest for another key, the right value with one
  // character too many, the right value without its padding, and the right value under another
  // header's name. Only an exact match under the exact name counts.
  const httplib::Headers cases[] = {
      {},
      {{"X-Authorization", ""}},
      {{"X-Authorization", Sha256Base64("hushgrove:another-key")}},
      {{"X-Authorization", Sha256Base64("hushgrove:hg-public-3f9a1c") + "x"}},
      {{"X-Authorization", "pr4OZYi1oKAG2/UfNux2p7DXHlcJGd+ABesUIjjrBaQ"}},
      {{"Authorization", Sha256Base64("hushgrove:hg-public-3f9a1c")}},
  };
  for (const httplib::Headers& headers : cases) {
    auto reply = Get("/api/asset-bundles/hushgrove/en/manifest.json", headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 401);
    EXPECT_TRUE(reply->body.empty());
  }
}

TEST_F(PackServiceTest, AuthorizedRequestGetsThePackFiles) {
  auto manifest = Get("/api/asset-bundles/hushgrove/en/manifest.json", Authorized());
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->status, 200);
  EXPECT_EQ(manifest->body, R"({"locale":"en","voice":"male","entries":{}})");
  EXPECT_EQ(manifest->get_header_value("Content-Type"), "application/json");

  auto clips = Get("/api/asset-bundles/hushgrove/en/clips.bin", Authorized());
  ASSERT_TRUE(clips);
  EXPECT_EQ(clips->status, 200);
  EXPECT_EQ(clips->body, clips_);
  EXPECT_EQ(clips->get_header_value("Content-Type"), "application/octet-stream");
  // The tag's value is left open here; the rebuilt-pack test relies on it changing with the
  // content.
  EXPECT_FALSE(clips->get_header_value("ETag").empty());
}

TEST_F(PackServiceTest, RangeOfClipsGivesThoseBytes) {
  httplib::Headers headers = Authorized();
  // Both ends of a byte range are included, so 2990-3009 is 3009 - 2990 + 1 = 20 bytes: ten from
  // the first half of the clips and ten from the second.
  headers.emplace("Range", "bytes=2990-3009");
  auto reply = Get("/api/asset-bundles/hushgrove/en/clips.bin", headers);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 206);
  EXPECT_EQ(reply->body, clips_.substr(2990, 20));
}

TEST_F(PackServiceTest, PathsThatLeaveThePackFolderGet400) {
  // The ways out covered are plain "..", dots, slashes and a backslash written as percent escapes,
  // an absolute path behind a double slash, and a zero byte inside the name. Escapes must
  // therefore be decoded before the path is judged.
  const char* const targets[] = {
      "/api/asset-bundles/hushgrove/../secret.txt",
      "/api/asset-bundles/hushgrove/en/../../secret.txt",
      "/api/asset-bundles/hushgrove/%2e%2e/secret.txt",
      "/api/asset-bundles/hushgrove/en%2f..%2f..%2fsecret.txt",
      "/api/asset-bundles/hushgrove/..%5csecret.txt",
      "/api/asset-bundles/hushgrove//etc/passwd",
      "/api/asset-bundles/hushgrove/%2fetc%2fpasswd",
      "/api/asset-bundles/hushgrove/en/manifest.json%00.bin",
  };
  // The header is the right one, so a 400 can only be due to the path.
  const std::string authorization = Sha256Base64("hushgrove:hg-public-3f9a1c");
  for (const char* target : targets) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto reply = client.Get(target, {{"X-Authorization", authorization}});
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->status, 400) << target;
    EXPECT_EQ(reply->body.find("not for you"), std::string::npos) << target;
  }
}

TEST_F(PackServiceTest, UnknownGameOrFileGets404) {
  // The game id is compared with case, and a folder is no file, with or without its final slash.
  // Paths cut short before a file name also count as unknown, not as malformed.
  const char* const targets[] = {
      "/api/asset-bundles/another-game/en/manifest.json",
      "/api/asset-bundles/HUSHGROVE/en/manifest.json",
      "/api/asset-bundles/hushgrove/fr/manifest.json",
      "/api/asset-bundles/hushgrove/en/",
      "/api/asset-bundles/hushgrove/en",
      "/api/asset-bundles/hushgrove/",
      "/api/asset-bundles/hushgrove",
      "/api/asset-bundles/",
  };
  for (const char* target : targets) {
    // The header is the one for hushgrove even where the path names another game, and that still
    // gives 404, not 401.
    auto reply = Get(target, Authorized());
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->status, 404) << target;
  }
}

TEST_F(PackServiceTest, RebuiltPackIsServedAtOnce) {
  auto first = Get("/api/asset-bundles/hushgrove/en/clips.bin", Authorized());
  ASSERT_TRUE(first);
  // The first request gave the server the chance to keep the old file. The new one has 30 bytes
  // instead of 6000, so an old length or body would be noticed.
  WriteFile(packs_ / "en" / "clips.bin", "a rebuilt pack of another size");
  auto second = Get("/api/asset-bundles/hushgrove/en/clips.bin", Authorized());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->body, "a rebuilt pack of another size");
  // With an unchanged tag, a client that revalidates its copy would be told that the old pack is
  // still current.
  EXPECT_NE(second->get_header_value("ETag"), first->get_header_value("ETag"));
}

}  // namespace
}  // namespace hg::server::testing
