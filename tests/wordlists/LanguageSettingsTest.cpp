// The language screen: which locales get a button, the switch and its wait, and what recording
// the new code does to the lists and the edition.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ScreenRig.h"
#include "wordlists/LanguageSettingsState.h"

namespace hg::test {
namespace {

using Names = std::vector<std::string>;
using nlohmann::json;

// The shipped locales (content/strings/locales.json), in order: their codes, or the names their
// buttons show with the one of `selected` checked ("Deutsch*").
json ShippedLocales() {
  std::ifstream in(std::string(HUSHGROVE_SOURCE_DIR) + "/content/strings/locales.json");
  // Parsing with exceptions off turns a missing or malformed file into a discarded value, which is
  // no array, so callers get an empty list rather than a thrown error.
  const json locales = json::parse(in, nullptr, false);
  return locales.is_array() ? locales : json::array();
}
Names ShippedCodes() {
  Names codes;
  for (const json& l : ShippedLocales()) codes.push_back(l.value("code", ""));
  return codes;
}
// `selected` is a locale code while the result holds names: with "de" the German entry reads
// "Deutsch*" and the others stay bare.
Names LanguageButtons(const std::string& selected) {
  Names names;
  for (const json& l : ShippedLocales())
    names.push_back(l.value("name", "") + (l.value("code", "") == selected ? "*" : ""));
  return names;
}

class LanguageSettingsTest : public ScreenRig {
 protected:
  // Usable before the screen is opened, which lets a test replace enabledLanguages before the
  // buttons are shown.
  LanguageSettingsState* Screen() {
    return static_cast<LanguageSettingsState*>(fsm->stateDictionary.at("LanguageSettingsState"));
  }
  // The language buttons shown, as "label" or "label*" when checked.
  Names Buttons() {
    // Call this only while the screen is open, since the area is looked up among shown elements.
    // The template child stands for no language and is left out.
    Names out;
    Element* area = app.FindShown("languageContent");
    for (const auto& child : area->children())
      if (!child->isTemplate())
        out.push_back(child->Find("labelText")->text() +
                      (child->Find("checkmarkImage")->active() ? "*" : ""));
    return out;
  }
  // Also false when no button carries the label, so tests assert the result; otherwise a mistyped
  // name would let a check that nothing happened pass.
  bool TapLanguage(const std::string& label) {
    Element* area = app.FindShown("languageContent");
    for (const auto& child : area->children())
      if (!child->isTemplate() && child->Find("labelText")->text() == label)
        return app.Tap(child.get());
    return false;
  }
  bool Loading() { return app.IsShown("loadingPanel"); }
};

TEST_F(LanguageSettingsTest, OffersTheEnabledLocalesOfTheService) {
  // An unreadable locale file would make the expected lists empty, and the comparisons below could
  // then pass on nothing.
  ASSERT_FALSE(ShippedCodes().empty());
  EXPECT_EQ(Screen()->enabledLanguages, ShippedCodes());  // from the deployment config
  Open("LanguageSettingsState");
  EXPECT_EQ(Buttons(), LanguageButtons("en"));
}

TEST_F(LanguageSettingsTest, ALocaleTheDeploymentDoesNotEnableHasNoButton) {
  // Set before Open so that the buttons reflect it. "Deutsch" is expected without a star because
  // English stays selected even though it has no button here.
  Screen()->enabledLanguages = {"de", "xx"};  // xx: a code no string table has
  Open("LanguageSettingsState");
  EXPECT_EQ(Buttons(), Names{"Deutsch"});
}

TEST_F(LanguageSettingsTest, TappingTheSelectedLanguageStartsNothing) {
  Open("LanguageSettingsState");
  ASSERT_TRUE(TapLanguage("English"));
  EXPECT_FALSE(Loading());
  app.Step(3);
  EXPECT_EQ(app.localization.SelectedLocale(), "en");
}

TEST_F(LanguageSettingsTest, SwitchingMovesListsAndEditionAfterTheServiceReports) {
  // Starting from Deluxe makes the move to Base visible after the switch.
  settings().SetEdition(Edition::Deluxe);
  auto mine = SaveList("Mine", "1");
  settings().ToggleCustomList(*mine);
  Open("LanguageSettingsState");
  // Holds back the service's report so that the waiting phase can be checked; once released, two
  // steps complete the switch.
  app.localization.stallLocaleSwitch = true;
  ASSERT_TRUE(TapLanguage("Deutsch"));
  EXPECT_TRUE(Loading());
  app.Step(5);
  // Not reported yet: the checkmarks and the settings stay.
  EXPECT_EQ(Buttons(), LanguageButtons("en"));
  EXPECT_EQ(settings().languageCode, "en");
  app.localization.stallLocaleSwitch = false;
  app.Step(2);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(settings().languageCode, "de");
  EXPECT_EQ(Buttons(), LanguageButtons("de"));
  EXPECT_EQ(settings().edition, Edition::Base);
  // The built-in lists are replaced by the German ones, while the enabled custom list, keyed by
  // name and difficulty, survives the switch.
  EXPECT_EQ(settings().enabledBuiltinLists, (Names{"Tiere", "Essen", "Orte", "Dinge"}));
  EXPECT_EQ(settings().enabledCustomLists, Names{"Mine-1"});
  EXPECT_TRUE(app.LogContains("languageCode is de; switching to Base edition"));

  // Going back to English does not bring Deluxe back: the edition stays at Base.
  ASSERT_TRUE(TapLanguage("English"));
  app.Step(3);
  EXPECT_EQ(settings().languageCode, "en");
  EXPECT_EQ(settings().edition, Edition::Base);
}

TEST_F(LanguageSettingsTest, AnUnreportedSwitchEndsAfterTenSeconds) {
  Open("LanguageSettingsState");
  app.localization.stallLocaleSwitch = true;
  ASSERT_TRUE(TapLanguage("Deutsch"));
  // The stall is never lifted. 9.5 seconds stay below the limit of 10, and one more second makes
  // 10.5, so the two checks enclose the timeout.
  app.RunFor(9.5f);
  EXPECT_TRUE(Loading());
  app.RunFor(1.0f);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(settings().languageCode, "en");
  EXPECT_EQ(Buttons(), LanguageButtons("en"));
  EXPECT_TRUE(app.LogContains("The language did not change to de within 10 seconds; keeping en"));
}

TEST_F(LanguageSettingsTest, TheBackKeyWaitsForARunningSwitch) {
  // Press and release each get their own step, so the screen sees both key states and a later call
  // counts as a new press.
  auto pressBack = [this] {
    app.keys.SetDown(Key::Back, true);
    app.Step();
    app.keys.SetDown(Key::Back, false);
    app.Step();
  };
  Open("LanguageSettingsState");
  app.localization.stallLocaleSwitch = true;
  ASSERT_TRUE(TapLanguage("Deutsch"));
  app.Step(2);
  // Leaving now would end the switch with the service in German and the settings in English.
  pressBack();
  EXPECT_EQ(Current(), "LanguageSettingsState");
  EXPECT_TRUE(Loading());
  app.localization.stallLocaleSwitch = false;
  app.Step(2);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(settings().languageCode, "de");
  // With the switch finished, the same key now leaves the screen.
  pressBack();
  EXPECT_EQ(Current(), "OtherSettingsState");
}

// The cut runs from the first opening to the last closing parenthesis of a line, so "A (b) c (d)"
// also loses the c. The space before the cut stays, each line is cut separately, and text without
// a closing parenthesis after an opening one is unchanged.
TEST(LanguageButtonLabel, DropsTheParenthesisedPart) {
  const struct {
    const char* name;
    const char* label;
  } cases[] = {{"English (en)", "English "},
               {"Deutsch", "Deutsch"},
               {"A (b) c (d)", "A "},
               {"Open (only", "Open (only"},
               {"x) (y", "x) (y"},
               {"one (a)\ntwo (b)", "one \ntwo "},
               {"()", ""}};
  for (const auto& c : cases) EXPECT_EQ(LanguageSettingsState::ButtonLabel(c.name), c.label);
}

}  // namespace
}  // namespace hg::test
