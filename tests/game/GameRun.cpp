// The test runner of whole games.
#include "GameRun.h"

#include <gtest/gtest.h>

#include "model/PlayTime.h"
#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg::test {

// Feeds a scenario to the simulator and keeps each line it reports as a JSON event for the queries
// to scan in order. Scenario merges a test's patch into a base game, and the constructor parses
// the result and builds the runner, whose callback fills `events`. Play runs the game in one go;
// Start followed by the step calls moves it frame by frame. The queries read whatever `events`
// holds at that moment, so a test may replace the list to look at one stretch.
std::string Scenario(const std::string& patch) {
  json base = json::parse(R"({
    "settings": {"randomWordNotes": 0, "randomCongrats": 0, "randomFail": 0,
                 "languageCode": "en"},
    "roles": ["Werewolf", "Seer", "MaleVillager"],
    "words": {"Easy": ["apple", "pear", "plum"]},
    "actions": {"MayorState": {"tap": "Werewolf", "pick": 0},
                "WerewolfState": {"letter": 0, "confirm": true}}
  })");
  const json p = json::parse(patch, nullptr, false);
  EXPECT_FALSE(p.is_discarded()) << patch;
  // Objects merge key by key: {"settings": {"edition": 2}} adds the edition and keeps languageCode
  // "en".
  if (!p.is_discarded()) base.merge_patch(p);
  return base.dump();
}

Game* RunningGame() {
  const Engine* engine = Engine::Current();
  return engine ? sim::RunningGame(*engine) : nullptr;
}

PlayTime* RunningClock() {
  const Engine* engine = Engine::Current();
  return engine ? engine->FindComponent<PlayTime>() : nullptr;
}

GameRun::GameRun(const std::string& scenario, sim::SimOptions options) {
  sim::Scenario parsed;
  if (!sim::ParseScenario(scenario, &parsed, &error)) ADD_FAILURE() << error;
  // The callback captures `this`, so the object must stay where it was built while the runner
  // lives.
  runner_ = std::make_unique<sim::SimRunner>(parsed, options, [this](const std::string& line) {
    json e = json::parse(line);
    // The large portrait is not an event of its own; the tests read it beside its caption.
    if (e["ev"] == "caption" && e["slot"] == "large") {
      const Game* game = RunningGame();
      const RoleData* r = game && game->gamePanel && game->gamePanel->largePortraitRoleButton
                              ? game->gamePanel->largePortraitRoleButton->GetRoleData()
                              : nullptr;
      e["portrait"] = r ? RoleName(r->role) : "";
    }
    events.push_back(std::move(e));
  });
  app().localization.clipsNeedCaption = false;
}

GameRun::~GameRun() {
  // The body runs before the members are destroyed, so `events` can still be read here.
  EXPECT_EQ(MissingLayoutNames(), std::vector<std::string>{});
}

int GameRun::Play() {
  return runner_->Run(&error);
}

void GameRun::Start() {
  runner_->Start();
}

bool GameRun::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  // The limit counts from this call, not from the game's start: called at 40 s with 30, it gives
  // up at 70.
  const double end = app().engine.time().unscaledTime + maxSeconds;
  while (!done()) {
    if (app().engine.time().unscaledTime >= end) return false;
    // The step that ends the game may also fulfil `done`, so it is asked once more.
    if (runner_->Step(&error) != sim::SimRunner::Status::Running) return done();
  }
  return true;
}

bool GameRun::StepUntilState(const std::string& state) {
  // Pushed searches the whole history, so a state already pushed returns true without a step.
  return StepUntil([&] { return Pushed(state); });
}

void GameRun::StepSeconds(double seconds) {
  app().RunFor(static_cast<float>(seconds));  // no scenario actions, no idle stop
}

std::vector<json> GameRun::Of(const std::string& ev) const {
  std::vector<json> out;
  for (const json& e : events)
    if (e["ev"] == ev) out.push_back(e);
  return out;
}

std::vector<std::string> GameRun::Field(const std::string& ev, const std::string& field) const {
  std::vector<std::string> out;
  for (const json& e : Of(ev)) out.push_back(e[field].get<std::string>());
  return out;
}

std::vector<json> GameRun::In(const std::string& state) const {
  std::vector<json> out;
  bool inside = false;
  for (const json& e : events) {
    // Updated before the append, so the push itself is included; a state pushed twice contributes
    // both stretches.
    if (e["ev"] == "state") inside = e["name"] == state;
    if (inside) out.push_back(e);
  }
  return out;
}

std::vector<std::string> GameRun::NarrationIn(const std::string& state) const {
  std::vector<std::string> out;
  for (const json& e : In(state))
    if (e["ev"] == "narration") out.push_back(e["key"].get<std::string>());
  return out;
}

std::vector<std::string> GameRun::CaptionsIn(const std::string& state) const {
  std::vector<std::string> out;
  for (const json& e : In(state))
    if (e["ev"] == "caption")
      out.push_back(e["slot"].get<std::string>() + " " + e["key"].get<std::string>());
  return out;
}

bool GameRun::Pushed(const std::string& state) const {
  for (const json& e : events)
    if (e["ev"] == "state" && e["name"] == state) return true;
  return false;
}

double GameRun::TimeOf(const std::string& ev, const std::string& field,
                       const std::string& value) const {
  for (const json& e : events)
    if (e["ev"] == ev && e[field] == value) return e["t"].get<double>();
  return -1;
}

std::vector<std::string> GameRun::MissingLayoutNames() const {
  const std::string prefix = "Layout element missing: ";
  std::vector<std::string> names;
  for (const json& e : Of("log")) {
    const std::string text = e["text"].get<std::string>();
    // Matching at position 0 only makes this a starts-with test.
    if (text.rfind(prefix, 0) == 0) names.push_back(text.substr(prefix.size()));
  }
  return names;
}

}  // namespace hg::test
