// LoadWordLists over 50 enabled lists holding 100,000 words in all, with a history of 10,000
// played words: the literal algorithm (list membership, quadratic removal of repeats) against the
// session's linear one.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "backends/headless/HeadlessApp.h"
#include "model/ChosenWords.h"
#include "model/Session.h"
#include "model/Settings.h"

namespace hg {
namespace {

struct Fixture {
  HeadlessApp app;
  std::vector<std::string> history;
  explicit Fixture(int totalWords) {
    auto content = std::make_unique<GameContent>();
    const int lists = 50, perList = totalWords / lists;
    Settings settings;
    for (int l = 0; l < lists; ++l) {
      BuiltinListData list{"en", "L" + std::to_string(l), {"", "", "", ""}, false};
      for (int w = 0; w < perList; ++w) {
        // Neighbouring lists overlap by half, so repeats are common.
        const int id = l * perList / 2 + w;
        std::string& text = list.wordLists[static_cast<size_t>(w % 4)];
        if (!text.empty()) text += ',';
        text += "word" + std::to_string(id);
      }
      settings.enabledBuiltinLists.push_back(list.listName);
      content->builtinLists.push_back(std::move(list));
    }
    app.context.records.SetContent(std::move(content));
    std::string stored;
    for (int i = 0; i < 10000; ++i) {
      // One in ten played words is also in the lists.
      history.push_back(i % 10 == 0 ? "word" + std::to_string(i * 3)
                                    : "played" + std::to_string(i));
      if (i) stored += ',';
      stored += history.back();
    }
    app.memoryPrefs.SetString("ChosenWords", stored);
    app.context.records.chosenWords.Load();  // the history just stored
    app.Step();
    Session& session = app.context.records.session;
    session.Initialize(settings, app.context.records);  // the session reads these records
    session.enabledBuiltinLists = settings.enabledBuiltinLists;
    session.enabledCustomLists.clear();
    session.wordChoice = WordChoice::AllWords;
  }
};

// The steps as written: membership by walking the history, repeats removed by a quadratic scan.
void LiteralLoadWordLists(const Session& session, const std::vector<std::string>& history) {
  WordsByDifficulty lists;
  for (const std::string& name : session.enabledBuiltinLists) {
    const BuiltinListData* list = session.GetBuiltinList(name);
    if (!list) continue;
    for (size_t i = 0; i < list->wordLists.size(); ++i)
      for (const std::string& w : SplitWords(list->wordLists[i]))
        if (std::find(history.begin(), history.end(), w) == history.end()) lists[i].push_back(w);
  }
  for (auto& l : lists) {
    std::vector<std::string> unique;
    for (const std::string& w : l)
      if (std::find(unique.begin(), unique.end(), w) == unique.end()) unique.push_back(w);
    l = std::move(unique);
  }
  benchmark::DoNotOptimize(lists);
}

void BM_LiteralLoadWordLists(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) LiteralLoadWordLists(f.app.context.records.session, f.history);
}
BENCHMARK(BM_LiteralLoadWordLists)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadWordLists(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.app.context.records.session.LoadWordLists();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadWordLists)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace hg
