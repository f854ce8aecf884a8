// Pause holds the whole game, not only a clip that happens to be playing: pressed while a clip
// loads, while one plays, or during the two-player wait after the werewolves' letter, nothing is
// narrated and no turn changes until resume, and the game then goes on from where it stood. (The
// pause button is shown from the Mayor's word on, and during the day's timer.)
#include <gtest/gtest.h>

#include <functional>

#include "GameRun.h"

namespace hg::test {
namespace {

constexpr double kPause = 3.0;
constexpr double kFrame = 1.0 / 60.0;

struct Moment {
  const char* what;
  std::string patch;                         // the game, as a scenario patch
  std::function<double(const GameRun&)> at;  // when to press pause, from an unpaused run
};

std::string GameWith(const std::string& settings, const std::string& roles) {
  return R"({"settings": )" + settings + R"(, "roles": )" + roles +
         R"(, "actions": {"DayState": {"press": "Correct"}, "vote": {"press": "VoteNow"}}})";
}

// The events of a kind that fall within (from, to).
std::vector<json> Between(const GameRun& run, const char* ev, double from, double to) {
  std::vector<json> out;
  for (const json& e : run.Of(ev))
    if (e["t"].get<double>() > from && e["t"].get<double>() < to) out.push_back(e);
  return out;
}

TEST(PauseTest, NothingAdvancesWhilePausedAndResumeGoesOnFromThere) {
  const std::string base =
      GameWith(R"({"randomWordNotes": 0})", R"(["Werewolf", "Seer", "MaleVillager"])");
  const std::string twoPlayers =
      GameWith(R"({"edition": 2, "playerCount": 2, "speedwordsEnabled": true})",
               R"(["Werewolf", "Seer", "MaleVillager"])");
  const Moment moments[] = {
      {"one frame into loading a clip", base,
       [](const GameRun& r) { return r.TimeOf("narration", "key", "mayor_close"); }},
      {"while a clip plays", base,
       [](const GameRun& r) { return r.TimeOf("narration", "key", "seer_wake") + 0.5; }},
      {"as a new turn's first clip loads", base,
       [](const GameRun& r) { return r.TimeOf("narration", "key", "seer_wake"); }},
      {"between the werewolves' clips", base,
       [](const GameRun& r) { return r.TimeOf("narration", "key", "werewolf_close"); }},
      {"during the two-player wait after the letter", twoPlayers,
       [](const GameRun& r) {
         // The wait ends with the werewolves' closing clip; half a second before it is inside.
         const std::vector<std::string> keys = r.NarrationIn("WerewolfState");
         return keys.empty() ? -1 : r.TimeOf("narration", "key", keys.back()) - 0.5;
       }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    // One game at a time: the runs share the platform services.
    double at = -1, nextAt = -1;
    std::string next;
    std::vector<std::string> narration, states;
    {
      GameRun reference(Scenario(m.patch));
      ASSERT_EQ(reference.Play(), 0) << reference.error;
      at = m.at(reference);
      const std::vector<json> after = Between(reference, "narration", at + kFrame, 1e9);
      ASSERT_FALSE(after.empty());
      next = after.front()["key"].get<std::string>();
      nextAt = after.front()["t"].get<double>();
      narration = reference.Narration();
      states = reference.States();
    }
    ASSERT_GT(at, 0);

    json patch = json::parse(m.patch);
    patch["actions"]["pause"] = json::array({{{"at", at}, {"for", kPause}}});
    GameRun paused(Scenario(patch.dump()));
    ASSERT_EQ(paused.Play(), 0) << paused.error;

    // The press lands a frame after `at`; the resume a frame after `at` + kPause.
    EXPECT_EQ(Between(paused, "narration", at + 2 * kFrame, at + kPause), std::vector<json>{});
    EXPECT_EQ(Between(paused, "state", at + 2 * kFrame, at + kPause), std::vector<json>{});
    // The same game, in the same order, each later step held for the length of the pause.
    EXPECT_EQ(paused.Narration(), narration);
    EXPECT_EQ(paused.States(), states);
    const std::vector<json> after = Between(paused, "narration", at + kFrame, 1e9);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front()["key"], next);
    EXPECT_NEAR(after.front()["t"].get<double>(), nextAt + kPause, 3 * kFrame) << next;
  }
}

}  // namespace
}  // namespace hg::test
