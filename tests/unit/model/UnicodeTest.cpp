// Case folding and white space from Unicode's tables, and the UTF-8 split they rest on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "model/Unicode.h"

namespace hg {
namespace {

// Runs small tables of literal strings through FoldCase, TrimWhiteSpace and the UTF-8 helpers, and
// sweeps SimpleCaseFold over the code point range against a data file read from the machine.
// Folding here maps one code point to one code point, so İ and ﬃ, which Unicode folds only to
// longer strings or by Turkic rules, stay as they are. Malformed bytes pass through unchanged.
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

// The packed table against Unicode's own file: every simple folding, and nothing else folds.
TEST(UnicodeTest, EveryCodePointFoldsAsCaseFoldingTxtSays) {
  std::ifstream data("/usr/share/unicode/CaseFolding.txt");
  ASSERT_TRUE(data) << "Debian's unicode-data is not installed";
  std::map<char32_t, char32_t> expected;
  for (std::string line; std::getline(data, line);) {
    // A line without '#' stays whole, since find then gives npos. Comment and blank lines end up
    // empty and fail the scan.
    line = line.substr(0, line.find('#'));
    char status = 0;
    unsigned from = 0, to = 0;
    // "0041; C; 0061;" gives 0x41 to 0x61. A full folding such as "00DF; F; 0073 0073;" also scans
    // as three fields, so only the status check keeps ß from being expected to fold to s.
    if (std::sscanf(line.c_str(), "%x; %c; %x", &from, &status, &to) == 3 &&
        (status == 'C' || status == 'S'))
      expected[from] = to;
  }
  ASSERT_GT(expected.size(), 1000u);
  int wrong = 0;
  for (char32_t cp = 0; cp < 0x110000; ++cp) {
    const auto it = expected.find(cp);
    const char32_t want = it == expected.end() ? cp : it->second;
    // wrong goes up only on a mismatch; the first five are printed, the rest just counted.
    if (SimpleCaseFold(cp) != want && ++wrong <= 5)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp) << " folds to U+"
                    << static_cast<unsigned>(SimpleCaseFold(cp)) << ", not U+"
                    << static_cast<unsigned>(want);
  }
  EXPECT_EQ(wrong, 0);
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
  // C3 opens a two-byte sequence, but z cannot continue it, so z is not swallowed.
  EXPECT_EQ(SplitCodePoints("a\xC3z"), (std::vector<std::string>{"a", "\xC3", "z"}));
  EXPECT_EQ(FirstCodePoint("ł"), U'ł');
  EXPECT_EQ(EncodeUtf8(U'😀'), "😀");
}

}  // namespace
}  // namespace hg
