// Case folding and white space from Unicode's tables, and the UTF-8 split they rest on.
#include "model/Unicode.h"

#include <gtest/gtest.h>

namespace hg {
namespace {

TEST(UnicodeTest, SimpleCaseFoldingCoversEveryScriptNotJustLatin1) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"ABC xyz", "abc xyz"},
      {"ÄÖÜ", "äöü"},
      {"ŁÓDŹ", "łódź"},
      {"ΣΟΦΊΑ", "σοφία"},
      {"ς", "σ"},
      {"ДЕД", "дед"},
      {"ẞ", "ß"},
      {"Ǆ", "ǆ"},
      {"ǅ", "ǆ"},
      {"ﬃ", "ﬃ"},
      {"İ", "İ"},
      {"\xC3", "\xC3"},
      {"a\xFFz", "a\xFFz"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
}

TEST(UnicodeTest, TrimmingUsesUnicodeWhiteSpace) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"  name\t\n", "name"},
      {"\u00A0name\u00A0", "name"},
      {"\u3000\u2028two words\u205F", "two words"},
      {"keep\u00A0inside", "keep\u00A0inside"},
      {"\u00A0\u00A0", ""},
      {"", ""},
      {"\u200Bzero-width\u200B", "\u200Bzero-width\u200B"},  // not white space in Unicode
  };
  for (const auto& c : cases) EXPECT_EQ(TrimWhiteSpace(c.text), c.trimmed) << c.text;
}

TEST(UnicodeTest, CodePointsSplitWithMalformedBytesStandingAlone) {
  EXPECT_EQ(SplitCodePoints("aä€😀"), (std::vector<std::string>{"a", "ä", "€", "😀"}));
  EXPECT_EQ(SplitCodePoints("a\xC3z"), (std::vector<std::string>{"a", "\xC3", "z"}));
  EXPECT_EQ(FirstCodePoint("ł"), U'ł');
  EXPECT_EQ(EncodeUtf8(U'😀'), "😀");
}

}  // namespace
}  // namespace hg
