// Whole games narrated by a device voice of the headless backend: what is said and in which
// order, the volume, pause holding the speech, a lost end event, and a stored voice the device
// does not have (the pack speaks).
#include <gtest/gtest.h>

#include <algorithm>

#include "GameRun.h"
#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg::test {
namespace {

const char* kVoiceScenario = R"({"settings": {"narratorVoice": "Ada", "narrationVolume": 7}})";

std::vector<std::string> SpokenTexts(GameRun& run) {
  std::vector<std::string> out;
  for (const auto& s : run.app().speech.spoken) out.push_back(s.text);
  return out;
}

std::vector<std::string> SpeechOf(GameRun& run, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& key : keys) out.push_back(run.app().localization.SpeechText(key));
  return out;
}

TEST(DeviceVoice, AWholeGameIsSpokenKeyByKeyWithTheVoiceAndNoClip) {
  GameRun run(Scenario(kVoiceScenario));
  run.app().speech.voices = {{"Bob", "de-DE"}, {"Ada", "en-GB"}};
  EXPECT_EQ(run.Play(), 0) << run.error;
  const std::vector<std::string> keys = run.Narration();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(SpokenTexts(run), SpeechOf(run, keys));
  for (const auto& s : run.app().speech.spoken) {
    EXPECT_EQ(s.voice, "Ada");
    EXPECT_FLOAT_EQ(s.volume, 0.7f);
  }
  EXPECT_TRUE(run.app().localization.clipRequests.empty());
  // The spoken variant is said where the locale has one, the caption elsewhere.
  EXPECT_NE(run.app().localization.SpeechText("werewolf_tap"),
            run.app().localization.GetString("werewolf_tap", {}));
}

TEST(DeviceVoice, PauseHoldsTheUtteranceAndTheScript) {
  GameRun run(Scenario(kVoiceScenario));
  run.app().speech.voices = {{"Ada", "en-GB"}};
  run.Start();
  ASSERT_TRUE(run.StepUntil([&] { return !run.NarrationIn("SeerState").empty(); }));
  ASSERT_TRUE(run.app().Tap(RunningGame()->gamePanel->pauseButton));
  EXPECT_TRUE(run.app().speech.paused);
  const size_t events = run.events.size();
  const size_t said = run.app().speech.spoken.size();
  run.StepSeconds(10);  // longer than the utterance's limit: paused time does not count
  EXPECT_EQ(run.events.size(), events);
  EXPECT_EQ(run.app().speech.spoken.size(), said);
  ASSERT_TRUE(run.app().Tap(RunningGame()->gamePanel->resumeButton));
  EXPECT_FALSE(run.app().speech.paused);
  ASSERT_TRUE(run.StepUntil([&] { return run.app().speech.spoken.size() > said; }, 30));
}

TEST(DeviceVoice, UtterancesWhoseEndIsLostEndAtTheirLengthLimit) {
  GameRun run(Scenario(kVoiceScenario));
  run.app().speech.voices = {{"Ada", "en-GB"}};
  run.app().speech.endsUtterances = false;
  EXPECT_EQ(run.Play(), 0) << run.error;
  const std::string first = run.app().speech.spoken.at(0).text;
  const std::vector<std::string> logged = run.Field("log", "text");
  EXPECT_NE(
      std::find(logged.begin(), logged.end(), "The device voice did not finish in time: " + first),
      logged.end());
  // The night went on once the first utterance's limit had passed, not before.
  const double second = run.Of("narration").at(1)["t"].get<double>();
  EXPECT_GE(second, NarrationPlayer::SpeechTimeLimit(first));
  EXPECT_LE(second, NarrationPlayer::SpeechTimeLimit(first) + 3.0);
}

TEST(DeviceVoice, AStoredVoiceTheDeviceLacksLeavesThePackToSpeak) {
  for (const std::vector<SpeechVoice>& voices :
       {std::vector<SpeechVoice>{}, std::vector<SpeechVoice>{{"Bob", "en-US"}}}) {
    GameRun run(Scenario(kVoiceScenario));
    run.app().speech.voices = voices;
    EXPECT_EQ(run.Play(), 0) << run.error;
    EXPECT_TRUE(run.app().speech.spoken.empty());
    ASSERT_FALSE(run.Narration().empty());
    EXPECT_EQ(run.app().localization.clipRequests.front(), "male_" + run.Narration().front());
  }
}

}  // namespace
}  // namespace hg::test
