// The narrator's voice picker on a device with many voices: the built-in narrator first, the
// language's voices in pages with their count, the search, choosing and previewing, and the way
// back to the built-in narrator.
#include <algorithm>

#include "MenuFixture.h"
#include "settings/NarratorVoiceSettingsState.h"

namespace hg {
namespace {

class VoicePickerTest : public MenuTest {
 protected:
  // `english` voices of en-US ("Voice 000" ...), every tenth a premium one, and some of others.
  void GiveVoices(int english) {
    std::vector<SpeechVoice>& voices = app.speech.voices;
    for (int i = 0; i < english; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Voice %03d%s", i, i % 10 == 0 ? " (Premium)" : "");
      voices.push_back({name, "en-US"});
    }
    voices.push_back({"Anna", "de-DE"});
    voices.push_back({"Zoé", "fr-FR"});
  }
  NarratorVoiceSettingsState* picker() {
    auto& states = Hushgrove::Instance(app.engine)->fsm->stateDictionary;
    return static_cast<NarratorVoiceSettingsState*>(states.at("NarratorVoiceSettingsState"));
  }
  // The names of the device rows on show, in order.
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (const auto& row : picker()->Rows())
      if (row.entry->ActiveInHierarchy()) names.push_back(row.name->text());
    return names;
  }
  bool Chosen(Element* button) { return button->checked() == 1; }
  Element* RowButton(const std::string& voiceName) {
    for (const auto& row : picker()->Rows())
      if (row.entry->ActiveInHierarchy() && row.name->text() == voiceName) return row.button;
    return nullptr;
  }
  void Search(const std::string& query) {
    app.FindShown("voiceSearchInput")->Edit(query);
    app.Step();
  }
};

TEST_F(VoicePickerTest, TheLanguagesVoicesComeInPagesBestFirstWithTheirCount) {
  GiveVoices(120);
  StartToMain();
  Show("AudioSettingsState");
  ASSERT_TRUE(app.Tap("narratorVoiceButton"));
  ASSERT_EQ(Current(), "NarratorVoiceSettingsState");
  EXPECT_EQ(Caption("voiceCountText"), "voices_count(120)");
  EXPECT_TRUE(app.IsShown("voiceSearchInput"));
  EXPECT_TRUE(app.IsShown("builtinVoiceButton"));
  EXPECT_TRUE(Chosen(app.Find("builtinVoiceButton")));
  // The twelve premium voices first, then the others by name; one page of rows.
  std::vector<std::string> names = ShownNames();
  ASSERT_EQ(names.size(), NarratorVoiceSettingsState::kPageRows);
  EXPECT_EQ(names[0], "Voice 000 (Premium)");
  EXPECT_EQ(names[11], "Voice 110 (Premium)");
  EXPECT_EQ(names[12], "Voice 001");
  EXPECT_TRUE(std::is_sorted(names.begin() + 12, names.end()));
  // Each group is titled on its first row only.
  std::vector<std::string> groups;
  for (const auto& row : picker()->Rows())
    if (row.group->ActiveInHierarchy()) groups.push_back(row.group->textKey());
  EXPECT_EQ(groups, (std::vector<std::string>{"voices_group_high", "voices_group_standard"}));
  EXPECT_EQ(Caption("moreVoicesButton"), "voices_more(70)");

  ASSERT_TRUE(app.Tap("moreVoicesButton"));
  EXPECT_EQ(ShownNames().size(), 100u);
  EXPECT_EQ(Caption("moreVoicesButton"), "voices_more(20)");
  ASSERT_TRUE(app.Tap("moreVoicesButton"));
  EXPECT_EQ(ShownNames().size(), 120u);
  EXPECT_FALSE(app.IsShown("moreVoicesButton"));
  EXPECT_EQ(ShownNames().back(), "Voice 119");
}

TEST_F(VoicePickerTest, TypingNarrowsTheListAndTheCountSaysHowMany) {
  GiveVoices(120);
  StartToMain();
  Show("NarratorVoiceSettingsState");
  auto numbered = [](const char* first, int from, int to) {
    std::vector<std::string> names{first};
    for (int n = from; n <= to; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "Voice %03d", n);
      names.push_back(name);
    }
    return names;
  };
  const struct {
    const char* query;
    std::vector<std::string> names;
    std::string count;
  } cases[] = {
      {"voice 10", numbered("Voice 100 (Premium)", 101, 109), "voices_found(10,120)"},
      {"Voice 07", numbered("Voice 070 (Premium)", 71, 79), "voices_found(10,120)"},
      {"PREMIUM", {}, "voices_found(12,120)"},
      {"en-us", {}, "voices_count(120)"},
      {"anna", {}, "voices_found(0,120)"},  // another language's voice is not offered
  };
  for (const auto& c : cases) {
    Search(c.query);
    if (!c.names.empty()) EXPECT_EQ(ShownNames(), c.names) << c.query;
    EXPECT_EQ(Caption("voiceCountText"), c.count) << c.query;
    // The built-in narrator stays first whatever is typed.
    EXPECT_TRUE(app.IsShown("builtinVoiceButton")) << c.query;
  }
  EXPECT_TRUE(app.IsShown("noVoiceFoundText"));
  EXPECT_EQ(Caption("noVoiceFoundText"), "voices_none_found(anna)");
  Search("");
  EXPECT_FALSE(app.IsShown("noVoiceFoundText"));
  EXPECT_EQ(ShownNames().size(), NarratorVoiceSettingsState::kPageRows);
}

TEST_F(VoicePickerTest, AChosenVoiceIsMarkedKeptAndTheBuiltinNarratorIsOneTapBack) {
  GiveVoices(120);
  StartToMain();
  Show("NarratorVoiceSettingsState");
  Search("voice 077");
  ASSERT_EQ(ShownNames(), std::vector<std::string>{"Voice 077"});
  ASSERT_TRUE(app.Tap(RowButton("Voice 077")));
  EXPECT_EQ(settings().narratorVoice, "Voice 077");
  EXPECT_TRUE(Chosen(RowButton("Voice 077")));
  EXPECT_FALSE(Chosen(app.Find("builtinVoiceButton")));
  // A search that shows the voice in another row marks that row, and only it.
  Search("voice 07");
  for (const auto& row : picker()->Rows())
    if (row.entry->ActiveInHierarchy())
      EXPECT_EQ(Chosen(row.button), row.name->text() == "Voice 077") << row.name->text();
  ASSERT_TRUE(app.Tap("backButton"));
  ASSERT_EQ(Current(), "AudioSettingsState");
  EXPECT_EQ(Caption("narratorVoiceText"), "audio_narrator_voice(Voice 077)");
  Show("MainState");
  EXPECT_EQ(Stored().narratorVoice, "Voice 077");

  // Back to the built-in narrator: open the picker, tap its first row.
  Show("AudioSettingsState");
  ASSERT_TRUE(app.Tap("narratorVoiceButton"));
  EXPECT_EQ(ShownNames().size(), NarratorVoiceSettingsState::kPageRows) << "the search was cleared";
  // The chosen voice is past the first page, and repeated under the built-in narrator.
  EXPECT_EQ(RowButton("Voice 077"), nullptr);
  ASSERT_TRUE(app.IsShown("currentVoiceButton"));
  EXPECT_EQ(app.Find("currentVoiceNameText")->text(), "Voice 077");
  EXPECT_TRUE(Chosen(app.Find("currentVoiceButton")));
  ASSERT_TRUE(app.Tap("currentVoicePreviewButton"));
  ASSERT_FALSE(app.speech.spoken.empty());
  EXPECT_EQ(app.speech.spoken.back().voice, "Voice 077");
  ASSERT_TRUE(app.Tap("builtinVoiceButton"));
  EXPECT_EQ(settings().narratorVoice, "");
  EXPECT_TRUE(Chosen(app.Find("builtinVoiceButton")));
  EXPECT_FALSE(app.IsShown("currentVoiceButton"));
}

TEST_F(VoicePickerTest, EveryRowPreviewsItsVoiceAndTheBuiltinNarratorPlaysItsClip) {
  GiveVoices(30);
  StartToMain();
  settings().SetNarrationVolume(6);
  Show("NarratorVoiceSettingsState");
  const std::string sample = app.localization.GetString("audio_voice_sample_text", {});
  const auto& rows = picker()->Rows();
  ASSERT_TRUE(app.Tap(rows.at(3).preview));
  ASSERT_EQ(app.speech.spoken.size(), 1u);
  EXPECT_EQ(app.speech.spoken[0].text, sample);
  EXPECT_EQ(app.speech.spoken[0].voice, rows.at(3).name->text());
  EXPECT_FLOAT_EQ(app.speech.spoken[0].volume, 0.6f);
  EXPECT_EQ(settings().narratorVoice, "") << "a preview chooses nothing";

  const size_t asked = app.localization.clipRequests.size();
  ASSERT_TRUE(app.Tap("builtinVoicePreviewButton"));
  app.Step(3);
  ASSERT_GT(app.localization.clipRequests.size(), asked);
  EXPECT_EQ(app.localization.clipRequests.back(), "male_audio_voice_sample_text");
  EXPECT_FALSE(app.speech.IsSpeaking(1)) << "the device voice's sample was cut off";
  EXPECT_EQ(app.speech.spoken.size(), 1u);
}

TEST_F(VoicePickerTest, AFewVoicesNeedNoSearchAndNoMorePages) {
  GiveVoices(20);
  StartToMain();
  Show("NarratorVoiceSettingsState");
  EXPECT_FALSE(app.IsShown("voiceSearchInput"));
  EXPECT_FALSE(app.IsShown("moreVoicesButton"));
  EXPECT_EQ(Caption("voiceCountText"), "voices_count(20)");
  EXPECT_EQ(ShownNames().size(), 20u);
  // A 21st voice arriving while the screen is open brings the search field.
  app.speech.voices.push_back({"Voice 999", "en-GB"});
  app.speech.onVoicesChanged.Raise();
  app.Step();
  EXPECT_TRUE(app.IsShown("voiceSearchInput"));
  EXPECT_EQ(Caption("voiceCountText"), "voices_count(21)");
}

}  // namespace
}  // namespace hg
