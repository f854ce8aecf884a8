// A whole default game simulated headlessly: five players, a four-minute day, every step waited
// for (the day and the hunt run out their timers). Reports frames of simulation per second of
// wall time and the ratio of simulated to real time; the goal is at least 200,000 frames per
// second on one core. The second benchmark plays 1,000 games in a row through Play again in one
// app and reports how much resident memory grew between the 10th and the last game (the goal is
// no growth per game).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Scenario.h"
#include "SimRunner.h"

namespace hg {
namespace {

const char* kDefaultGame = R"({
  "settings": {"edition": 1, "playerCount": 5, "gameTimer": 4, "languageCode": "en"},
  "roles": ["Werewolf", "Minion", "Seer", "MaleVillager", "FemaleVillager"],
  "words": {"Easy": ["apple", "river", "candle", "garden", "meadow", "pebble", "lantern"]},
  "actions": {"MayorState": {"tap": "MaleVillager", "pick": 0}}
})";

sim::Scenario DefaultGame() {
  sim::Scenario s;
  std::string error;
  if (!sim::ParseScenario(kDefaultGame, &s, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  return s;
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * 4;
}

void BM_DefaultGame(benchmark::State& state) {
  const sim::Scenario scenario = DefaultGame();
  uint64_t frames = 0;
  double simulated = 0;
  for (auto _ : state) {
    sim::SimRunner runner(scenario, {});
    runner.app().localization.clipsNeedCaption = false;
    std::string error;
    if (runner.Run(&error) != 0) state.SkipWithError(error.c_str());
    frames += runner.frames();
    simulated += runner.app().engine.time().unscaledTime;
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["realtime_ratio"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["frames_per_game"] = static_cast<double>(frames) / state.iterations();
}
BENCHMARK(BM_DefaultGame)->Unit(benchmark::kMillisecond);

void BM_GamesInARow(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const sim::Scenario scenario = DefaultGame();
  for (auto _ : state) {
    sim::SimRunner runner(scenario, {});
    runner.app().localization.clipsNeedCaption = false;
    std::string error;
    long afterTenth = 0;
    size_t objects = 0, routines = 0;
    bool steady = true;
    for (int game = 1; game <= games; ++game) {
      const int status = game == 1 ? runner.Run(&error) : runner.PlayAgain(&error);
      if (status != 0) {
        state.SkipWithError(error.c_str());
        break;
      }
      Engine& engine = runner.app().engine;
      if (game == 10) {
        afterTenth = ResidentKiB();
        objects = engine.objects().size();
        routines = engine.routines().Count();
      } else if (game > 10) {
        steady = steady && engine.objects().size() == objects;
      }
    }
    state.counters["games"] = games;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(runner.frames()), benchmark::Counter::kIsRate);
    state.counters["rss_growth_kib"] = static_cast<double>(ResidentKiB() - afterTenth);
    state.counters["objects_steady"] = steady ? 1 : 0;
    state.counters["routines_at_10th"] = static_cast<double>(routines);
  }
}
BENCHMARK(BM_GamesInARow)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hg
