// The app's side of a community catalogue of 10,000 lists: reading the reply (one frame's work on
// the device), and the catalogue screen's reconcile of its buttons (first fetch: every button
// made; next fetch: every button handed its new record), which runs a slice a frame: the time of
// the whole reconcile, the number of frames and the longest frame. Also the word rule over a
// typed list of 2,000 words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "backends/headless/HeadlessApp.h"
#include "frame/FiniteStateMachine.h"
#include "model/wordlists/WordRule.h"
#include "net/WordListsAPI.h"
#include "wordlists/CommunityListsSettingsState.h"
#include "wordlists/WordListScreens.h"

namespace hg {
namespace {

constexpr int kLists = 10000;

std::string CatalogueReply() {
  std::string reply = "[";
  static const char* kDifficulties[] = {"3", "5", "7", "9"};
  for (int i = 0; i < kLists; ++i) {
    if (i) reply += ",";
    reply += R"({"dhuid":")" + std::to_string(i) + R"(","listname":"Generated list number )" +
             std::to_string(i) + R"(","authname":"Bench","difficulty":")" + kDifficulties[i % 4] +
             R"(","category":")" + std::to_string(1 + i % 10) + R"(","Language":"en"})";
  }
  return reply + "]";
}

void BM_ReadCatalogueReply(benchmark::State& state) {
  const std::string wrapped = "{\"data\":" + CatalogueReply() + "}";
  for (auto _ : state) {
    auto response = WordListSearchResponse::Deserialize(wrapped);
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * wrapped.size()));
}
BENCHMARK(BM_ReadCatalogueReply)->Unit(benchmark::kMillisecond);

void BM_ReconcileCatalogueButtons(benchmark::State& state) {
  const bool refetch = state.range(0) != 0;
  const auto response = *WordListSearchResponse::Deserialize("{\"data\":" + CatalogueReply() + "}");
  double longestFrame = 0;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      HeadlessApp app;
      const WordListServices services{app.context.records, nullptr, app.context.deployment(),
                                      app.localization, &app.keys};
      auto states = CreateWordListStates(app.engine, nullptr, services);
      CommunityListsSettingsState* catalogue = nullptr;
      for (State* s : states)
        if (auto* c = dynamic_cast<CommunityListsSettingsState*>(s)) catalogue = c;
      // Shown as on return from the filter screen: no fetch of its own.
      catalogue->getWordListOnEnable = false;
      catalogue->object()->SetActive(true);
      auto reconcile = [&] {
        catalogue->OnWordListSearchResponse(response);
        while (catalogue->IsReconciling()) {
          const auto start = std::chrono::steady_clock::now();
          app.Step();
          const std::chrono::duration<double, std::milli> took =
              std::chrono::steady_clock::now() - start;
          longestFrame = std::max(longestFrame, took.count());
          frames += 1;
        }
      };
      if (refetch) reconcile();
      longestFrame = 0;
      frames = 0;
      state.ResumeTiming();
      reconcile();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["longest_frame_ms"] = longestFrame;
}
BENCHMARK(BM_ReconcileCatalogueButtons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WordRuleOnTwoThousandWords(benchmark::State& state) {
  std::string input;
  for (int i = 0; i < 2000; ++i) input += " word" + std::to_string(i % 1500) + " ,\n";
  for (auto _ : state) benchmark::DoNotOptimize(CleanWordList(input));
}
BENCHMARK(BM_WordRuleOnTwoThousandWords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hg
