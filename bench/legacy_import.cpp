// The one-time import of an earlier version's lists at 10,000, 20,000 and 40,000 entries, each
// with its own words file: the time per entry should stay flat (one index write for the lot).
// Beside it, the same lists saved one by one, each save writing the whole index again: the
// quadratic way the import used to go.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "backends/headless/HeadlessApp.h"
#include "model/wordlists/CustomListsDatastore.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

struct ImportFixture {
  std::string dir;
  explicit ImportFixture(int entries) {
    std::string tmpl = (fs::temp_directory_path() / "hushgrove-bench-import-XXXXXX").string();
    dir = mkdtemp(tmpl.data()) ? tmpl : "";
    fs::create_directories(dir + "/boxes");
    std::string settings = R"({"listData":{)";
    for (int i = 0; i < entries; ++i) {
      const std::string name = "List" + std::to_string(i);
      if (i) settings += ',';
      settings += "\"" + name + "\":{\"name\":\"" + name +
                  "\",\"diff\":" + std::to_string(1 + i % 4) + ",\"language\":\"en\"}";
      std::ofstream(dir + "/" + name + ".csv") << "cat,dog,horse,cow,sheep";
    }
    settings += "}}";
    std::ofstream(dir + "/boxes/settings.box") << settings;
  }
  ~ImportFixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_LegacyImport(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  ImportFixture fixture(entries);
  HeadlessOptions options;
  options.dataPath = fixture.dir;
  HeadlessApp app(options);
  for (auto _ : state) {
    state.PauseTiming();
    app.memoryPrefs = MemoryPreferences();  // no import flag, no lists
    app.log.clear();
    state.ResumeTiming();
    auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
    if (store->ListCount() != entries) state.SkipWithError("not every entry was imported");
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_LegacyImport)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SavingTheIndexPerList(benchmark::State& state) {
  const int lists = static_cast<int>(state.range(0));
  HeadlessApp app;
  for (auto _ : state) {
    state.PauseTiming();
    app.memoryPrefs = MemoryPreferences();
    app.memoryPrefs.SetInt("LegacyImport", 1);
    auto store = CustomListsDatastore::Load(app.memoryPrefs, app.files);
    std::vector<std::shared_ptr<WordListData>> records;
    for (int i = 0; i < lists; ++i) {
      auto record = std::make_shared<WordListData>();
      record->listname = "List" + std::to_string(i) + " (Imported)";
      record->difficulty = std::to_string(i % 4);
      record->wordlist = "cat,dog,horse,cow,sheep";
      records.push_back(std::move(record));
    }
    state.ResumeTiming();
    for (const auto& record : records) store->SaveCustomList(record, false);
  }
  state.SetItemsProcessed(state.iterations() * lists);
}
BENCHMARK(BM_SavingTheIndexPerList)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace hg
