// The content-pack client against a loopback service that checks the authorization header:
// download, cache reuse, re-download, failures, and paths that would leave the data directory.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "NetFixture.h"
#include "net/AssetBundleAPI.h"
#include "net/ContentPackLoader.h"

namespace hg::test {
namespace {

namespace fs = std::filesystem;

// Computed here with OpenSSL directly, so the test does not share the client's code path.
std::string ExpectedAuthorization(const std::string& gameId, const std::string& key) {
  // The id and the key are joined by a colon before hashing, so both sides must use the same
  // separator and order.
  const std::string text = gameId + ":" + key;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  // The raw digest is encoded, not its hexadecimal form. The length is given explicitly because a
  // digest may contain zero bytes, which would cut a plain C string short.
  return Base64Encode(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}

class AssetBundleAPITest : public NetFixture {
 protected:
  void SetUp() override {
    // The first group is the game id and the second takes the rest, slashes included. For
    // /api/asset-bundles/hushgrove/packs/en/narration.pack the second group is
    // packs/en/narration.pack, the key used in packs.
    server.server.Get(R"(/api/asset-bundles/([^/]+)/(.*))",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        // The handler runs on the server's thread while the test thread changes
                        // packs and reads the count, so both are touched only under the mutex.
                        std::lock_guard<std::mutex> lock(mutex);
                        // Counted before the header is checked, so refused and missing requests
                        // count too and a total of 0 means nothing was sent.
                        ++requestCount;
                        if (req.get_header_value("X-Authorization") !=
                            ExpectedAuthorization(req.matches[1], "hg-public-3f9a1c")) {
                          res.status = 401;
                          return;
                        }
                        auto it = packs.find(req.matches[2]);
                        if (it == packs.end()) {
                          res.status = 404;
                          return;
                        }
                        res.set_content(it->second, "application/octet-stream");
                      });
    // The route is registered before the server starts, and its address is read only afterwards.
    server.Start();
    // The client as the app makes it, from the shipped deployment; only the origin is the test's.
    app.context.CreateAppWideComponents(app.engine);
    api = app.context.contentPacks();
    api->baseUrl = server.Url();
  }
  void Serve(const std::string& path, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    // Serving a path again replaces its bytes, which is how a newer version of a pack is
    // published.
    packs[path] = bytes;
  }
  int Requests() {
    std::lock_guard<std::mutex> lock(mutex);
    return requestCount;
  }
  // Collects what every callback reported. A null pack means that none was delivered, and the
  // order of the errors is kept.
  struct Load {
    std::shared_ptr<ContentPack> pack;
    std::vector<std::string> errors;
    std::vector<std::pair<uint64_t, float>> downloadProgress;
    std::vector<float> loadProgress;
  };
  Load Run(const std::string& path, bool loadFromCache) {
    Load l;
    // The callbacks write into the local l by reference, so the load has to be finished before
    // this function returns.
    RoutineHandle h = api->LoadAssetBundle(
        path, [&](std::shared_ptr<ContentPack> p) { l.pack = p; },
        [&](const std::string& e) { l.errors.push_back(e); },
        [&](uint64_t bytes, float progress) { l.downloadProgress.emplace_back(bytes, progress); },
        [&](float progress) { l.loadProgress.push_back(progress); }, loadFromCache);
    EXPECT_TRUE(RunUntil([&] { return h.Finished(); }));
    return l;
  }
  std::string Data() const { return app.files.PersistentDataPath(); }
  std::string ReadFile(const std::string& path) {
    std::string text;
    // The marker keeps a file that cannot be read apart from one that is empty.
    return app.files.ReadAllText(path, &text) ? text : "<none>";
  }

  // Belongs to the app's context and is only borrowed here.
  AssetBundleAPI* api = nullptr;
  std::mutex mutex;
  std::map<std::string, std::string> packs;
  int requestCount = 0;
};

TEST_F(AssetBundleAPITest, AuthorizationIsBase64OfTheDigestOfTheConfiguredIds) {
  EXPECT_EQ(api->gameId, "hushgrove");
  // A SHA-256 digest has 32 bytes: the first 30 become 40 characters and the last 2 become three
  // characters and one '=', together 44.
  EXPECT_EQ(api->authorization.size(), 44u);
  EXPECT_EQ(api->authorization.back(), '=');
  EXPECT_EQ(api->authorization, ExpectedAuthorization("hushgrove", "hg-public-3f9a1c"));
  HttpRequest a, b;
  // One request already has an old header and the other has none. Both must end with a single,
  // current one, so the override replaces the value instead of adding a second.
  a.headers.emplace_back("X-Authorization", "stale");
  api->loader.webRequestOverride(a);
  api->loader.webRequestOverride(b);
  ASSERT_EQ(a.headers.size(), 1u);
  EXPECT_EQ(a.headers[0].second, api->authorization);
  EXPECT_EQ(b.headers, a.headers);
}

TEST_F(AssetBundleAPITest, DownloadsOnceThenLoadsFromTheCache) {
  Serve("packs/en/narration.pack", "pack-v1");
  Load first = Run("packs/en/narration.pack", true);
  EXPECT_TRUE(first.errors.empty());
  ASSERT_TRUE(first.pack);
  EXPECT_EQ(first.pack->bytes, "pack-v1");
  EXPECT_EQ(ReadFile(Data() + "/packs/en/narration.pack"), "pack-v1");
  EXPECT_EQ(Requests(), 1);
  EXPECT_FALSE(first.downloadProgress.empty());
  EXPECT_FALSE(first.loadProgress.empty());

  // The service now has newer bytes, so receiving pack-v1 proves that the file on disk was used.
  Serve("packs/en/narration.pack", "pack-v2");
  Load cached = Run("packs/en/narration.pack", true);
  EXPECT_EQ(Requests(), 1);  // no request
  ASSERT_TRUE(cached.pack);
  EXPECT_EQ(cached.pack->bytes, "pack-v1");
  // Progress of a download is reported only when there is one, while loading progress is reported
  // for a cached pack too.
  EXPECT_TRUE(cached.downloadProgress.empty());
  EXPECT_FALSE(cached.loadProgress.empty());

  // Passing false asks the service even though a file exists, and the new bytes overwrite that
  // file.
  Load fresh = Run("packs/en/narration.pack", false);
  EXPECT_EQ(Requests(), 2);
  ASSERT_TRUE(fresh.pack);
  EXPECT_EQ(fresh.pack->bytes, "pack-v2");
  EXPECT_EQ(ReadFile(Data() + "/packs/en/narration.pack"), "pack-v2");
}

TEST_F(AssetBundleAPITest, FailedDownloadWithoutCacheReportsTwoErrors) {
  Load l = Run("packs/xx/narration.pack", false);
  EXPECT_FALSE(l.pack);
  // The first error comes from the request. The second follows because there is no earlier file to
  // read in its place.
  EXPECT_EQ(l.errors, (std::vector<std::string>{
                          "HTTP error 404",
                          "Failed to read data for the AssetBundle packs/xx/narration.pack"}));
  EXPECT_TRUE(app.LogContains("HTTP error 404"));
}

TEST_F(AssetBundleAPITest, FailedDownloadFallsBackToAnEarlierFile) {
  Serve("p.pack", "old");
  Run("p.pack", true);
  {
    // The server is still running, so the packs are emptied under the lock; from here on the path
    // answers 404.
    std::lock_guard<std::mutex> lock(mutex);
    packs.clear();
  }
  Load l = Run("p.pack", false);
  // Only the request's error is reported, since reading the earlier file succeeds. Even with
  // loadFromCache false, that file is used when the download fails.
  EXPECT_EQ(l.errors, std::vector<std::string>{"HTTP error 404"});
  ASSERT_TRUE(l.pack);
  EXPECT_EQ(l.pack->bytes, "old");
}

TEST_F(AssetBundleAPITest, WrongKeyIsRefusedByTheService) {
  // A header made from another key: the service answers 401 and nothing is cached.
  Serve("p.pack", "bytes");
  api->authorization = ExpectedAuthorization("hushgrove", "another-key");
  Load l = Run("p.pack", false);
  EXPECT_FALSE(l.pack);
  ASSERT_FALSE(l.errors.empty());
  EXPECT_EQ(l.errors[0], "HTTP error 401");
  // The body of a refused answer must not be written, or a later load from the cache would take it
  // for a pack.
  EXPECT_FALSE(fs::exists(Data() + "/p.pack"));
}

TEST_F(AssetBundleAPITest, PathsOutsideTheDataDirectoryAreRefused) {
  // Next to the data directory, exactly where "../outside.pack" would end up.
  const fs::path outside = fs::path(Data()).parent_path() / "outside.pack";
  Serve("../outside.pack", "evil");
  // Covers absolute paths, climbing at the start and in the middle, backslashes, a drive letter,
  // and names that point to no file, such as the empty path, "." and one ending in a slash.
  for (const std::string path : {"/etc/passwd", "../outside.pack", "packs/../../outside.pack", "..",
                                 "", "packs/", "packs\\..\\..\\outside.pack", "C:/x.pack", "."}) {
    Load l = Run(path, false);
    EXPECT_FALSE(l.pack) << path;
    // Exactly one error: the refusal ends the load, with no second message from an attempt to read
    // a file.
    ASSERT_EQ(l.errors.size(), 1u) << path;
    EXPECT_NE(l.errors[0].find("leaves the data directory"), std::string::npos) << l.errors[0];
  }
  // The path is checked before anything is sent, so the service never sees these requests.
  EXPECT_EQ(Requests(), 0);
  EXPECT_FALSE(fs::exists(outside));
}

TEST_F(AssetBundleAPITest, LoaderRequestsCarryTheHeader) {
  Serve("p.pack", "bytes");
  HttpRequest request;
  // The test sets no header itself. Success therefore shows that the loader added it, since the
  // service answers 401 without it.
  request.url = server.Url() + "/api/asset-bundles/hushgrove/p.pack";
  auto op = api->loader.Send(request);
  ASSERT_TRUE(RunUntil([&] { return op->isDone; }));
  EXPECT_EQ(op->result, HttpResult::Success);
  EXPECT_EQ(op->body, "bytes");
}

TEST_F(AssetBundleAPITest, NoCredentialReachesTheLog) {
  Serve("p.pack", "bytes");
  Run("p.pack", false);
  // A failing load is included because failures write to the log as well. Neither the key nor the
  // header value made from it may appear in any line.
  Run("missing.pack", false);
  for (const LogLine& l : app.log) {
    EXPECT_EQ(l.text.find("hg-public-3f9a1c"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find(api->authorization), std::string::npos) << l.text;
  }
}

}  // namespace
}  // namespace hg::test
