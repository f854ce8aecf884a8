// Which shipped locale a browser's language tag starts the app in.
#include <gtest/gtest.h>

#include "platform/StringTables.h"

namespace hg {
namespace {

// Runs MatchLocale over a table of tags against four fixed locales. Letter case and "_" for "-"
// make no difference, "pt-PT" settles for "pt-BR" because the language agrees, and a tag without a
// match, even the bare "p", gives an empty string.
TEST(LocaleMatchTest, TagThenLanguageThenAnyLocaleOfTheLanguage) {
  const std::vector<Locale> locales = {
      {"en", "English"}, {"de", "Deutsch"}, {"pt-BR", "Português"}, {"fr", "Français"}};
  const struct {
    const char* tag;
    const char* locale;
  } cases[] = {
      {"de", "de"},       {"de-AT", "de"},    {"DE-ch", "de"}, {"pt-BR", "pt-BR"},
      {"pt-br", "pt-BR"}, {"pt_BR", "pt-BR"}, {"pt", "pt-BR"}, {"pt-PT", "pt-BR"},
      {"fr-CA", "fr"},    {"en-GB", "en"},    {"ja-JP", ""},   {"", ""},
      {"-", ""},          {"p", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchLocale(locales, c.tag), c.locale) << c.tag;
}

}  // namespace
}  // namespace hg
