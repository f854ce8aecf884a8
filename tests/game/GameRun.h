// A whole game played through the simulator's runner for the tests: the scenario is a base game
// (three cards, a few easy words, no random sayings) patched with what a test needs, every
// recording exists (so the tests do not depend on the string tables), and every event line is kept
// as JSON for queries.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimRunner.h"

namespace hg {
class PlayTime;
}

namespace hg::test {

using nlohmann::json;

// The base scenario with `patch` merged in (JSON merge patch: arrays are replaced as a whole).
std::string Scenario(const std::string& patch = "{}");

// The running game root and its clock on the current engine (none outside a game).
Game* RunningGame();
PlayTime* RunningClock();

class GameRun {
 public:
  explicit GameRun(const std::string& scenario, sim::SimOptions options = {});
  // Every game is also a check that the scene found each element it names in the game layout.
  ~GameRun();

  // Plays to the end; the simulator's exit status.
  int Play();
  // Frame by frame: Start once, then step until `done` holds (false when the game ended or
  // `maxSeconds` of simulated time passed first).
  void Start();
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 900);
  bool StepUntilState(const std::string& state);
  // Lets time pass without the scenario's actions (and without the simulator's idle stop).
  void StepSeconds(double seconds);

  sim::SimRunner& runner() { return *runner_; }
  HeadlessApp& app() { return runner_->app(); }
  Session& session() { return app().context.records.session; }

  // Queries on the events so far.
  std::vector<json> events;
  std::string error;
  std::vector<json> Of(const std::string& ev) const;
  std::vector<std::string> Field(const std::string& ev, const std::string& field) const;
  std::vector<std::string> Narration() const { return Field("narration", "key"); }
  std::vector<std::string> States() const { return Field("state", "name"); }
  // The events from the push of `state` up to the next push.
  std::vector<json> In(const std::string& state) const;
  std::vector<std::string> NarrationIn(const std::string& state) const;
  std::vector<std::string> CaptionsIn(const std::string& state) const;  // "slot key"
  bool Pushed(const std::string& state) const;
  double TimeOf(const std::string& ev, const std::string& field, const std::string& value) const;
  // The element names the scene looked for and the layout lacked, as logged.
  std::vector<std::string> MissingLayoutNames() const;

 private:
  std::unique_ptr<sim::SimRunner> runner_;
};

}  // namespace hg::test
