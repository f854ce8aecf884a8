// The word list record: key, word count, JSON form, difficulty scale and entity replacement.
#include <gtest/gtest.h>

#include "model/wordlists/WordListData.h"

namespace hg {
namespace {

// Checks the word list record alone, with no store or app: fields are set or parsed from JSON, one
// method runs, and the fields are compared. Serialize and Deserialize make a round trip, but
// entities and line feeds are replaced on the reading side.
TEST(WordListData, ListKeyJoinsNameAndDifficulty) {
  WordListData d;
  d.listname = "Animals";
  d.difficulty = "2";
  EXPECT_EQ(d.ListKey(), "Animals-2");
  EXPECT_EQ(WordListData{}.ListKey(), "-");
}

// The count is the number of commas plus one, so empty pieces count as well: "cat,,dog" has two
// commas and gives 3, and an empty text gives 1.
TEST(WordListData, WordCountCountsEveryCommaPiece) {
  const struct {
    const char* words;
    int count;
  } cases[] = {{"", 1}, {"cat,dog", 2}, {"cat,,dog", 3}, {",", 2}, {"cat", 1}};
  for (const auto& c : cases) {
    WordListData d;
    d.wordlist = c.words;
    EXPECT_EQ(d.WordCount(), c.count) << c.words;
  }
}

// The match is on the exact text, so "09" is not taken for 9. Converting twice would spoil a
// value: "9" becomes "3", and "3" becomes "0".
TEST(WordListData, ConvertDifficultyMapsTheServiceScaleOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"3", "0"}, {"5", "1"}, {"7", "2"}, {"9", "3"},
               {"1", "1"}, {"4", "4"}, {"", ""},   {"09", "09"}};
  for (const auto& c : cases) {
    WordListData d;
    d.difficulty = c.in;
    d.ConvertDifficulty();
    EXPECT_EQ(d.difficulty, c.out) << c.in;
  }
}

TEST(WordListData, SerializeWritesSevenMembersInFieldOrder) {
  WordListData d{"id7", "Tiere", "Ann", "1", "4", "de", "Hund,Katze"};
  EXPECT_EQ(d.Serialize(), R"({"dhuid":"id7","listname":"Tiere","authname":"Ann","difficulty":"1",)"
                           R"("category":"4","Language":"de","wordlist":"Hund,Katze"})");
  auto back = WordListData::Deserialize(d.Serialize());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Serialize(), d.Serialize());
}

TEST(WordListData, DeserializeReplacesEntitiesAndLineFeeds) {
  auto d = WordListData::Deserialize(
      R"({"dhuid":"&quot;x&quot;","listname":"Bob&#039;s &quot;best&quot;","authname":"O&#039;Neil",)"
      R"("difficulty":"1","category":"&#039;","Language":"en","wordlist":"it&#039;s\nsay &quot;hi&quot;\nthree"})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->listname, "Bob's \"best\"");
  EXPECT_EQ(d->authname, "O'Neil");
  EXPECT_EQ(d->wordlist, "it's,say \"hi\",three");
  // Only three fields are decoded.
  EXPECT_EQ(d->dhuid, "&quot;x&quot;");
  EXPECT_EQ(d->category, "&#039;");
}

TEST(WordListData, EntitiesAreDecodedInOrderOnce) {
  WordListData d;
  // "&#039;" first, then "&quot;": a text that only forms an entity after the first pass stays.
  d.wordlist = "&amp;quot;&&#039;quot;";
  // "&amp;" is left alone, so the first part never turns into a quote. In the second part "&#039;"
  // becomes an apostrophe, which leaves "&'quot;", and that is no entity.
  d.ReplaceHtmlSpecialCharacters();
  EXPECT_EQ(d.wordlist, "&amp;quot;&'quot;");
}

TEST(WordListData, DeserializeReadsMissingOrOddMembersAsEmpty) {
  // The number 3 is not turned into the text "3", so the key loses its difficulty.
  auto d = WordListData::Deserialize(R"({"listname":"Birds","difficulty":3,"wordlist":null})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->listname, "Birds");
  EXPECT_EQ(d->difficulty, "");
  EXPECT_EQ(d->wordlist, "");
  EXPECT_EQ(d->ListKey(), "Birds-");
}

TEST(WordListData, DeserializeRefusesTextThatIsNoObject) {
  // The last text begins with a complete object, but anything after it makes the whole text
  // invalid.
  for (const char* bad : {"", "{", "[]", "\"x\"", "{\"listname\":\"a\"} trailing"})
    EXPECT_FALSE(WordListData::Deserialize(bad)) << bad;
}

}  // namespace
}  // namespace hg
