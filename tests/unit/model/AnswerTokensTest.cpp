// The Mayor's answer tokens: the content's kinds, the table's counts over them, a day's taps and
// undo, running out, and the stored switch and counts.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessApp.h"
#include "model/AnswerTokens.h"
#include "model/AppRecords.h"
#include "model/Settings.h"

namespace hg {
namespace {

TEST(AnswerTokensTest, ContentKindsAreReadOrRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* error;  // empty when readable
  };
  const Case cases[] = {
      {R"({"kinds": [{"key": "token_yes_no", "count": 36}, {"key": "token_maybe", "count": 0}]})",
       ""},
      {R"({"kinds": []})", ""},
      {R"([])", "must be an object with an array \"kinds\""},
      {R"({"kinds": {}})", "must be an object with an array \"kinds\""},
      {R"({"kinds": [{"count": 3}]})", "kinds[0]: needs a key"},
      {R"({"kinds": [{"key": "", "count": 3}]})", "kinds[0]: needs a key"},
      {R"({"kinds": [{"key": "a", "count": 1}, {"key": "b"}]})", "kinds[1]: count must be 0 to 99"},
      {R"({"kinds": [{"key": "a", "count": -1}]})", "kinds[0]: count must be 0 to 99"},
      {R"({"kinds": [{"key": "a", "count": 100}]})", "kinds[0]: count must be 0 to 99"},
      {R"({"kinds": [{"key": "a", "count": 1.5}]})", "kinds[0]: count must be 0 to 99"},
      {R"({"kinds": [{"key": "a", "count": 1}, {"key": "a", "count": 2}]})",
       "kinds[1]: a is listed twice"},
      {"not json", "must be an object with an array \"kinds\""},
  };
  for (const Case& c : cases) {
    std::vector<TokenKind> kinds = {{"kept", 1}};
    std::string error;
    const bool ok = ParseTokenKinds(c.text, &kinds, &error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    if (!ok) EXPECT_EQ(kinds.size(), 1u) << "a refused text leaves the kinds as they were";
  }
}

TEST(AnswerTokensTest, TheShippedContentHasALimitedKind) {
  HeadlessApp app;
  const std::vector<TokenKind>& kinds = app.context.records.content().tokenKinds;
  ASSERT_FALSE(kinds.empty());
  bool limited = false;
  for (const TokenKind& k : kinds) limited = limited || k.count > 0;
  EXPECT_TRUE(limited) << "without a limited kind the tokens could never end the day";
}

TEST(AnswerTokensTest, TheTablesCountsOverTheContents) {
  const std::vector<TokenKind> content = {{"yes_no", 36}, {"maybe", 0}, {"close", 1}};
  Settings s;
  EXPECT_EQ(TableTokenKinds(content, s)[0].count, 36);
  s.SetAnswerTokenCount("yes_no", 5, 36);
  s.SetAnswerTokenCount("maybe", 200, 0);  // clamped
  s.SetAnswerTokenCount("close", -4, 1);   // clamped to no limit
  s.SetAnswerTokenCount("gone", 3, 0);     // a kind the content no longer has is ignored
  std::vector<TokenKind> table = TableTokenKinds(content, s);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].count, 5);
  EXPECT_EQ(table[1].count, kMaxTokenCount);
  EXPECT_EQ(table[2].count, 0);
  // Back to the content's count: nothing is kept for the kind.
  s.SetAnswerTokenCount("yes_no", 36, 36);
  EXPECT_EQ(s.answerTokenCounts.count("yes_no"), 0u);
  // A stored count out of range (an edited record) keeps the content's.
  s.answerTokenCounts["close"] = 500;
  EXPECT_EQ(TableTokenKinds(content, s)[2].count, 1);
}

TEST(AnswerTokensTest, TapsCountDownUndoTakesTheLastBackAndALimitedKindRunsOut) {
  AnswerTokens tokens({{"yes_no", 3}, {"maybe", 0}, {"close", 1}});
  EXPECT_FALSE(tokens.CanUndo());
  EXPECT_FALSE(tokens.Undo());
  EXPECT_TRUE(tokens.Tap(0));
  EXPECT_TRUE(tokens.Tap(1));
  EXPECT_TRUE(tokens.Tap(1));
  EXPECT_EQ(tokens.Left(0), 2);
  EXPECT_EQ(tokens.Given(1), 2);
  EXPECT_EQ(tokens.Left(1), 0);  // no limit: nothing to count down
  EXPECT_FALSE(tokens.Tap(7));
  // Undo goes back one tap at a time, the last first.
  EXPECT_EQ(tokens.Undo(), 1u);
  EXPECT_EQ(tokens.Given(1), 1);
  EXPECT_EQ(tokens.Undo(), 1u);
  EXPECT_EQ(tokens.Given(1), 0);
  EXPECT_EQ(tokens.Undo(), 0u);
  EXPECT_EQ(tokens.Left(0), 3);
  EXPECT_FALSE(tokens.Undo());
  // Any limited kind at nothing left is out of tokens, and nothing more is given.
  EXPECT_TRUE(tokens.Tap(2));
  EXPECT_TRUE(tokens.OutOfTokens());
  EXPECT_FALSE(tokens.Tap(0));
  EXPECT_EQ(tokens.Left(0), 3);
  AnswerTokens unlimited({{"maybe", 0}});
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(unlimited.Tap(0));
  EXPECT_FALSE(unlimited.OutOfTokens());
}

TEST(AnswerTokensTest, TheSwitchAndCountsAreStoredOnlyOnceUsed) {
  const std::string before = Settings().Serialize();
  EXPECT_EQ(before.find("answerToken"), std::string::npos);
  Settings s;
  int switches = 0, counts = 0;
  s.onAnswerTokensChanged.Add([&] { ++switches; });
  s.onAnswerTokenCountsChanged.Add([&] { ++counts; });
  s.SetAnswerTokens(true);
  s.SetAnswerTokenCount("token_yes_no", 20, 36);
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(counts, 1);
  const std::string text = s.Serialize();
  EXPECT_EQ(text.substr(0, before.size() - 1), before.substr(0, before.size() - 1));
  EXPECT_NE(text.find(R"("answerTokens":true,"answerTokenCounts":{"token_yes_no":20}})"),
            std::string::npos)
      << text;
  Settings back;
  ASSERT_TRUE(Settings::Deserialize(text, &back));
  EXPECT_TRUE(back.answerTokens);
  EXPECT_EQ(back.answerTokenCounts, s.answerTokenCounts);
  EXPECT_EQ(back.Serialize(), text);

  // A record stored before the switch reads as off; wrong types are refused.
  Settings old;
  ASSERT_TRUE(Settings::Deserialize(before, &old));
  EXPECT_FALSE(old.answerTokens);
  EXPECT_TRUE(old.answerTokenCounts.empty());
  EXPECT_FALSE(Settings::Deserialize(R"({"answerTokens":1})", &old));
  EXPECT_FALSE(Settings::Deserialize(R"({"answerTokenCounts":[3]})", &old));
  EXPECT_FALSE(Settings::Deserialize(R"({"answerTokenCounts":{"a":"3"}})", &old));
  EXPECT_FALSE(Settings::Deserialize(R"({"answerTokenCounts":{"a":1e12}})", &old));
}

}  // namespace
}  // namespace hg
