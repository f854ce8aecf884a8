// The app's own network clients (the community client and the content-pack client, over the
// native libcurl backend) against a real hushgrove-server: what a table sees on first start.
#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/native/CurlHttp.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "net/AssetBundleAPI.h"
#include "net/WordListsAPI.h"

namespace hg::server::testing {
namespace {

class AppClientsTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    http = std::make_unique<CurlHttp>();
    HeadlessOptions options;
    options.http = http.get();
    app = std::make_unique<HeadlessApp>(options);
    // Both clients as the app makes them, from the shipped deployment; only the origin is the
    // test's.
    const std::string origin = "http://127.0.0.1:" + std::to_string(server_->Port());
    app->context.CreateAppWideComponents(app->engine);
    lists = app->context.communityLists();
    packs = app->context.contentPacks();
    lists->baseUrl = origin;
    packs->baseUrl = origin;
  }

  void TearDown() override {
    // The clients close their kept-alive connections before the server stops.
    app.reset();
    http.reset();
    ServerTest::TearDown();
  }

  // Frames 1 ms of real time apart, until `done` or ten seconds.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      app->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::unique_ptr<CurlHttp> http;
  std::unique_ptr<HeadlessApp> app;
  WordListsAPI* lists = nullptr;
  AssetBundleAPI* packs = nullptr;
};

TEST_F(AppClientsTest, TableBrowsesTheSeedListsAndOpensAGermanOne) {
  std::optional<WordListMetaResponse> meta;
  std::optional<std::string> error;
  RoutineHandle metaRequest =
      lists->GetWordListMeta([&](const WordListMetaResponse& reply) { meta = reply; },
                             [&](const std::string& text) { error = text; });
  ASSERT_TRUE(RunUntil([&] { return metaRequest.Finished(); }));
  ASSERT_TRUE(meta) << error.value_or("no reply");
  ASSERT_FALSE(SeedLocales().empty());
  EXPECT_EQ(meta->meta.locales, SeedLocales());
  ASSERT_EQ(meta->meta.languages.size(), SeedLocales().size() + 1);
  EXPECT_EQ(meta->meta.languages[2], "Deutsch");
  EXPECT_EQ(meta->meta.categories.size(), store_->Meta().categories.size());

  std::optional<WordListSearchResponse> catalogue;
  RoutineHandle search =
      lists->SearchWordLists([&](const WordListSearchResponse& reply) { catalogue = reply; },
                             [&](const std::string& text) { error = text; });
  ASSERT_TRUE(RunUntil([&] { return search.Finished(); }));
  ASSERT_TRUE(catalogue) << error.value_or("no reply");
  ASSERT_EQ(static_cast<int64_t>(catalogue->data.size()), store_->ListCount());

  // The language filter "Deutsch" with difficulty Hard, as the catalogue screen applies it.
  std::vector<WordListData> germanHard;
  for (WordListData record : catalogue->data) {
    record.ConvertDifficulty();
    if (record.Language == meta->meta.locales[2 - 1] && record.difficulty == "2") {
      germanHard.push_back(record);
    }
  }
  ASSERT_FALSE(germanHard.empty());

  std::optional<WordListData> list;
  RoutineHandle display = lists->GetWordList(
      germanHard.front().dhuid, [&](const WordListData& reply) { list = reply; },
      [&](const std::string& text) { error = text; });
  ASSERT_TRUE(RunUntil([&] { return display.Finished(); }));
  ASSERT_TRUE(list) << error.value_or("no reply");
  list->ConvertDifficulty();
  EXPECT_EQ(list->dhuid, germanHard.front().dhuid);
  EXPECT_EQ(list->listname, germanHard.front().listname);
  EXPECT_EQ(list->difficulty, "2");
  EXPECT_EQ(list->Language, "de");
  // What the list view checks before it saves the list as a custom list.
  EXPECT_TRUE(CustomListsDatastore::IsListNameValid(list->listname));
  EXPECT_TRUE(CustomListsDatastore::IsWordListValid(list->wordlist));
}

TEST_F(AppClientsTest, PackIsDownloadedWithTheHeaderAndKeptAsAFile) {
  const std::string manifest = R"({"locale":"en","voice":"male","entries":{}})";
  WriteFile(packs_ / "en" / "manifest.json", manifest);
  std::shared_ptr<ContentPack> pack;
  std::vector<std::string> errors;
  RoutineHandle load = packs->LoadAssetBundle(
      "en/manifest.json", [&](std::shared_ptr<ContentPack> loaded) { pack = loaded; },
      [&](const std::string& text) { errors.push_back(text); }, nullptr, nullptr, false);
  ASSERT_TRUE(RunUntil([&] { return load.Finished(); }));
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->bytes, manifest);

  std::string cached;
  EXPECT_TRUE(
      app->files.ReadAllText(app->files.PersistentDataPath() + "/en/manifest.json", &cached));
  EXPECT_EQ(cached, manifest);
}

}  // namespace
}  // namespace hg::server::testing
