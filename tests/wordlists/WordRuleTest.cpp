// The word rule: cleaning, de-duplication, the length limit and the minimum list size.
#include <gtest/gtest.h>

#include "model/wordlists/WordRule.h"

namespace hg {
namespace {

using Words = std::vector<std::string>;

TEST(WordRule, CleansSplitsTrimsAndDropsRepeats) {
  const struct {
    const char* input;
    Words words;
  } cases[] = {
      {"a, b ,a,,c\nd", {"a", "b", "c", "d"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"\t  \n , ,", {}},
      {"", {}},
      {"Cat,cat,CAT", {"Cat", "cat", "CAT"}},
      {"ice cream, ice cream ", {"ice cream"}},
      {"b,a,b,a", {"b", "a"}},
      // Unicode white space is trimmed too (no-break, ideographic, narrow no-break space);
      // inside a word it stays.
      {"\u00A0cat\u00A0,\u3000dog\u202F", {"cat", "dog"}},
      {"ice\u00A0cream", {"ice\u00A0cream"}},
      {"\u00A0\u2003", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanWordList(c.input), c.words) << c.input;
}

TEST(WordRule, KeepsTwentyCharactersAndDropsTwentyOne) {
  const std::string twenty(20, 'x');
  const std::string twentyOne(21, 'y');
  EXPECT_EQ(CleanWordList(twenty + "," + twentyOne), Words{twenty});
  // Characters, not bytes: twenty umlauts are forty bytes and still one word.
  std::string umlauts;
  for (int i = 0; i < 20; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(CleanWordList(umlauts), Words{umlauts});
  EXPECT_TRUE(CleanWordList(umlauts + "\xC3\xA4").empty());
}

TEST(WordRule, ValidFromFiveDistinctWords) {
  EXPECT_FALSE(IsWordListValid("a, b ,a,,c\nd"));
  EXPECT_TRUE(IsWordListValid("a, b ,a,,c\nd,e"));
  EXPECT_TRUE(IsWordListValid("Tree,tree,TREE,tRee,treE"));
  EXPECT_FALSE(IsWordListValid("a,b,c,d," + std::string(21, 'z')));
}

// What the editor tells after a save: how many pieces were too long, how many repeated, how many
// lines a comma split.
TEST(WordRule, ReportCountsWhatWasLeftOut) {
  const std::string long21(21, 'q');
  const struct {
    std::string input;
    size_t kept, tooLong, duplicates, linesWithComma;
  } cases[] = {
      {"a\nb\nc", 3, 0, 0, 0},
      {"a\n" + long21 + "\n" + long21 + "\nb", 2, 2, 0, 0},
      {"a\na\nA\n a ", 2, 0, 2, 0},
      {"a,b\nc\nd, e,f", 6, 0, 0, 2},
      {"x,x\n" + long21 + ",y", 2, 1, 1, 2},
      {"", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const CleanedWords r = CleanWordListReport(c.input);
    EXPECT_EQ(r.words, CleanWordList(c.input)) << c.input;
    EXPECT_EQ(r.words.size(), c.kept) << c.input;
    EXPECT_EQ(r.tooLong, c.tooLong) << c.input;
    EXPECT_EQ(r.duplicates, c.duplicates) << c.input;
    EXPECT_EQ(r.linesWithComma, c.linesWithComma) << c.input;
  }
}

TEST(WordRule, ListNamesAreCappedAtWholeCharacters) {
  const std::string forty(kMaxListNameLength, 'n');
  EXPECT_EQ(CapListName(forty), forty);
  EXPECT_EQ(CapListName(forty + "more"), forty);
  EXPECT_EQ(CapListName("short"), "short");
  std::string umlauts;  // two bytes each: the cut falls between characters, never inside one
  for (size_t i = 0; i < kMaxListNameLength + 3; ++i) umlauts += "\xC3\xA4";
  const std::string capped = CapListName(umlauts);
  EXPECT_EQ(capped.size(), 2 * kMaxListNameLength);
  EXPECT_EQ(Utf8Length(capped), kMaxListNameLength);
}

TEST(WordRule, JoinWordsMakesTheStoredText) {
  EXPECT_EQ(JoinWords(CleanWordList(" a ,b\nb,c ")), "a,b,c");
  EXPECT_EQ(JoinWords({}), "");
}

}  // namespace
}  // namespace hg
