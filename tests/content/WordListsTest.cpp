// The built-in word lists as the app loads them: enough lists and words per difficulty in every
// locale, clean words, and defaults that keep each proper-noun rule supplied with words.
#include <gtest/gtest.h>

#include <cctype>

#include "ContentFiles.h"
#include "backends/headless/HeadlessApp.h"
#include "model/Content.h"

namespace hg::contentcheck {
namespace {

constexpr size_t kMinimumWords[4] = {60, 60, 40, 20};  // Easy, Medium, Hard, Ridiculous

class BuiltinLists : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessOptions options;
    options.contentRoot = ContentDir().string();
    app = std::make_unique<HeadlessApp>(options);
    content = GameContent::Load(app->files);
  }
  std::vector<const BuiltinListData*> ListsOf(const std::string& code) const {
    std::vector<const BuiltinListData*> lists;
    for (const BuiltinListData& l : content->builtinLists)
      if (l.locale == code) lists.push_back(&l);
    return lists;
  }
  std::unique_ptr<HeadlessApp> app;
  std::unique_ptr<GameContent> content;
};

TEST_F(BuiltinLists, EveryLocaleHasFourNamedListsAndADefault) {
  for (const std::string& code : LocaleCodes()) {
    const auto lists = ListsOf(code);
    EXPECT_GE(lists.size(), 4u) << code;
    std::set<std::string> names;
    bool anyDefault = false;
    for (const BuiltinListData* l : lists) {
      EXPECT_TRUE(names.insert(l->listName).second) << code << ": two lists named " << l->listName;
      EXPECT_FALSE(l->listName.empty()) << code;
      anyDefault |= l->isDefault;
    }
    EXPECT_TRUE(anyDefault) << code << ": no list is enabled for a new player";
  }
}

TEST_F(BuiltinLists, EveryDifficultyHasEnoughCleanWords) {
  for (const BuiltinListData& l : content->builtinLists) {
    ASSERT_EQ(l.wordLists.size(), 4u) << l.locale << " " << l.listName;
    for (int d = 0; d < 4; ++d) {
      const std::vector<std::string> words = SplitWords(l.wordLists[d]);
      const std::string where =
          l.locale + " " + l.listName + " " + DifficultyName(kDifficulties[d]);
      EXPECT_GE(words.size(), kMinimumWords[d]) << where;
      std::set<std::string> seen;
      for (const std::string& w : words) {
        EXPECT_FALSE(w.empty()) << where << ": an empty word (two commas in a row?)";
        if (w.empty()) continue;
        EXPECT_FALSE(std::isspace(static_cast<unsigned char>(w.front())) ||
                     std::isspace(static_cast<unsigned char>(w.back())))
            << where << ": \"" << w << "\" has a space at its edge";
        EXPECT_LE(w.size(), 30u) << where << ": \"" << w << "\" is too long to show";
        EXPECT_TRUE(seen.insert(w).second) << where << ": \"" << w << "\" appears twice";
      }
    }
  }
}

// Every list marks its names, which are its own words; and outside German, where every noun is
// capitalised, a capital first letter marks a name (so a forgotten mark shows).
TEST_F(BuiltinLists, NamesAreWordsOfTheirListAndMarkTheCapitalisedOnes) {
  for (const std::string& code : LocaleCodes())
    for (const BuiltinListData* l : ListsOf(code)) {
      std::set<std::string> words;
      for (const std::string& text : l->wordLists)
        for (const std::string& w : SplitWords(text)) words.insert(w);
      // Without marks the first-letter rule would read every German noun as a name.
      ASSERT_TRUE(l->MarksNames()) << code << " " << l->listName << " has no \"names\"";
      for (const std::string& n : *l->names)
        EXPECT_TRUE(words.count(n))
            << code << " " << l->listName << ": name \"" << n << "\" is no word of the list";
      if (code == "de") continue;
      for (const std::string& w : words) {
        const bool capital = std::isupper(static_cast<unsigned char>(w[0])) ||
                             std::isdigit(static_cast<unsigned char>(w[0]));
        EXPECT_EQ(capital, l->IsName(w)) << code << " " << l->listName << ": \"" << w << "\"";
      }
    }
}

// German nouns are written as German writes them: capitalised.
TEST_F(BuiltinLists, GermanNounsAreCapitalised) {
  for (const BuiltinListData* l : ListsOf("de"))
    for (const std::string& text : l->wordLists)
      for (const std::string& w : SplitWords(text))
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(w[0])))
            << l->listName << ": \"" << w << "\"";
}

// With only the default lists enabled, "no proper nouns" and "only proper nouns" must both leave
// words at every difficulty, or the Mayor would wait for a candidate forever.
TEST_F(BuiltinLists, DefaultsSupplyBothProperAndCommonNounsAtEveryDifficulty) {
  for (const std::string& code : LocaleCodes())
    for (int d = 0; d < 4; ++d) {
      size_t proper = 0, common = 0;
      for (const BuiltinListData* l : ListsOf(code)) {
        if (!l->isDefault) continue;
        for (const std::string& w : SplitWords(l->wordLists[d])) (l->IsName(w) ? proper : common)++;
      }
      const std::string where = code + " " + DifficultyName(kDifficulties[d]);
      EXPECT_GE(proper, 5u) << where << ": too few proper nouns";
      EXPECT_GE(common, 5u) << where << ": too few common nouns";
    }
}

}  // namespace
}  // namespace hg::contentcheck
