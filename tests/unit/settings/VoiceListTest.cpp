// The voice picker's list: which voices a language gets, in which order and groups, and what a
// search leaves.
#include <gtest/gtest.h>

#include "settings/VoiceList.h"

namespace hg {
namespace {

std::vector<std::string> Names(const std::vector<VoiceEntry>& entries) {
  std::vector<std::string> names;
  for (const VoiceEntry& e : entries) names.push_back(e.voice.name);
  return names;
}

TEST(VoiceList, QualityIsReadFromTheName) {
  const struct {
    const char* name;
    VoiceQuality quality;
  } cases[] = {
      {"Ava (Premium)", VoiceQuality::High},
      {"Samantha (Enhanced)", VoiceQuality::High},
      {"Microsoft Aria Online (Natural) - English (United States)", VoiceQuality::High},
      {"en-US-Neural2-A", VoiceQuality::High},
      {"Samantha", VoiceQuality::Standard},
      {"Google UK English Female", VoiceQuality::Standard},
      {"Naturally Ada", VoiceQuality::Standard},  // a word, not part of one
      {"English (America)+Max", VoiceQuality::Basic},
      {"Ava (compact)", VoiceQuality::Basic},
      {"en_US-amy-low", VoiceQuality::Basic},
      {"Lowell", VoiceQuality::Standard},
  };
  for (const auto& c : cases) EXPECT_EQ(QualityOf(c.name), c.quality) << c.name;
}

TEST(VoiceList, TheLanguagesVoicesComeBestFirstThenOwnRegionThenName) {
  const std::vector<SpeechVoice> device = {
      {"bob", "en-US"},  // the same name again below: listed once, the own region's
      {"zed", "en-US"}, {"Anna", "de-DE"},           {"English+Max", "en-GB"},
      {"bob", "en-GB"}, {"Ava (Premium)", "en-US"},  {"Alice", "en_GB"},
      {"Ada", "EN-us"}, {"Eve (Enhanced)", "en-GB"},
  };
  const std::vector<VoiceEntry> list = PickerVoices(device, "en-GB");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Eve (Enhanced)", "Ava (Premium)", "Alice",
                                                   "bob", "Ada", "zed", "English+Max"}));
  EXPECT_EQ(list[3].voice.lang, "en-GB");
  EXPECT_EQ(list.front().quality, VoiceQuality::High);
  EXPECT_EQ(list.back().quality, VoiceQuality::Basic);
  EXPECT_TRUE(PickerVoices(device, "fr").empty());
  EXPECT_EQ(Names(PickerVoices(device, "de")), std::vector<std::string>{"Anna"});
}

TEST(VoiceList, ASearchMatchesNameOrLocaleInAnyCase) {
  const std::vector<VoiceEntry> list = PickerVoices(
      {{"Émile", "fr-FR"}, {"Chloé", "fr-CA"}, {"Mathieu", "fr-FR"}, {"Amélie (Premium)", "fr-CA"}},
      "fr-FR");
  ASSERT_EQ(Names(list),
            (std::vector<std::string>{"Amélie (Premium)", "Émile", "Mathieu", "Chloé"}));
  const struct {
    const char* query;
    std::vector<size_t> found;
  } cases[] = {
      {"", {0, 1, 2, 3}}, {"  ", {0, 1, 2, 3}}, {"ÉMI", {1}},  // case folded beyond ASCII
      {" mathieu ", {2}},                                      // white space at the ends ignored
      {"fr-ca", {0, 3}},                                       // the locale
      {"é", {0, 1, 3}},   {"premium", {0}},     {"mile\nfr", {}},  // never across name and locale
      {"xyz", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterVoices(list, c.query), c.found) << c.query;
}

}  // namespace
}  // namespace hg
