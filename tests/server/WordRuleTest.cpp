// The app's word rule as the service applies it to submitted lists.
#include <gtest/gtest.h>

#include "WordRule.h"

namespace hushgrove::server {
namespace {

TEST(WordRuleTest, CleaningSplitsTrimsDropsAndKeepsFirstOccurrences) {
  const struct {
    const char* input;
    std::vector<std::string> words;
  } cases[] = {
      {"a, b ,a,,c\nd", {"a", "b", "c", "d"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"", {}},
      {" , ,\n", {}},
      {"Case,case,CASE", {"Case", "case", "CASE"}},
      {"abcdefghijklmnopqrst,abcdefghijklmnopqrstu", {"abcdefghijklmnopqrst"}},
      // Twenty characters, not twenty bytes: umlauts take two bytes each.
      {"Äpfelbäumchenmöbelüb", {"Äpfelbäumchenmöbelüb"}},
      {"\tsea urchin ", {"sea urchin"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanWords(c.input), c.words) << c.input;
}

TEST(WordRuleTest, ValidWithFiveDistinctWords) {
  EXPECT_FALSE(IsWordListValid("a, b ,a,,c\nd"));
  EXPECT_TRUE(IsWordListValid("a, b ,a,,c\nd,e"));
  EXPECT_TRUE(IsWordListValid("ab,Ab,aB,AB,aB,abc"));
  EXPECT_FALSE(IsWordListValid("a,b,c,d,abcdefghijklmnopqrstu"));
}

TEST(WordRuleTest, NameNeedsTwoCharacters) {
  EXPECT_FALSE(IsListNameValid(""));
  EXPECT_FALSE(IsListNameValid("X"));
  EXPECT_FALSE(IsListNameValid("Ä"));
  EXPECT_TRUE(IsListNameValid("  "));
  EXPECT_TRUE(IsListNameValid("Öl"));
}

}  // namespace
}  // namespace hushgrove::server
