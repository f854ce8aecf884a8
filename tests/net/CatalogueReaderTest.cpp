// The catalogue reader against the JSON library's document tree, read record by record: the same
// records, or none, for well-formed replies, odd members, replies that are no catalogue, text
// that is not JSON, and every one-character corruption of a small catalogue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/CatalogueReader.h"

namespace hg::test {
namespace {

std::optional<std::vector<WordListData>> ReadThroughTree(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto data = j.find("data");
  if (data == j.end() || !data->is_array()) return std::nullopt;
  std::vector<WordListData> records;
  for (const auto& record : *data) {
    if (!record.is_object()) return std::nullopt;
    records.push_back(WordListData::FromJson(record));
  }
  return records;
}

std::vector<std::string> Fields(const WordListData& d) {
  return {d.dhuid, d.listname, d.authname, d.difficulty, d.category, d.Language, d.wordlist};
}

// Both readers agree on `text`; returns whether it was readable.
bool ExpectSameAsTree(const std::string& text) {
  const auto expected = ReadThroughTree(text);
  const auto records = ReadCatalogueRecords(text);
  EXPECT_EQ(records.has_value(), expected.has_value());
  if (!records || !expected) return false;
  EXPECT_EQ(records->size(), expected->size());
  for (size_t i = 0; i < records->size() && i < expected->size(); ++i)
    EXPECT_EQ(Fields((*records)[i]), Fields((*expected)[i])) << "record " << i;
  return true;
}

TEST(CatalogueReader, ReadsWhatTheDocumentTreeReads) {
  const struct {
    const char* name;
    std::string text;
    bool readable;
  } cases[] = {
      {"two records",
       R"({"data":[{"dhuid":"1","listname":"Zoo","difficulty":"3","category":"1","Language":"en"},)"
       R"({"dhuid":"2","listname":"Tiere","authname":"Ann","difficulty":"5","category":"2",)"
       R"("Language":"de","wordlist":"a,b"}]})",
       true},
      {"empty catalogue", R"({"data":[]})", true},
      {"white space everywhere", " \t\r\n{ \"data\" :\n[ { \"listname\" : \"a\" } , { } ] }\n ",
       true},
      {"a byte order mark in front", "\xEF\xBB\xBF{\"data\":[]}", true},
      {"escapes",
       R"({"data":[{"listname":"\"q\" \\ \/ \b\f\n\r\t \u00e4\u20AC \ud83d\ude00 \u0041"}]})",
       true},
      {"UTF-8 as sent and entities kept",
       "{\"data\":[{\"listname\":\"K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x98\x80 &quot;\"}]}", true},
      {"members that are no text read as empty",
       R"({"data":[{"dhuid":7,"listname":null,"difficulty":true,"category":["1"],)"
       R"("Language":{"code":"en"},"wordlist":-1.5e+3,"authname":false}]})",
       true},
      {"a repeated member: the last counts",
       R"({"data":[{"listname":"first","listname":"second","dhuid":"1","dhuid":2}]})", true},
      {"unknown members and top-level members are skipped",
       R"({"count":2,"meta":{"data":[1]},"data":[{"extra":{"listname":"no"},"listname":"yes"}],)"
       R"("more":[[{"listname":"no"}],[],{}],"n":[0,-0,1.25,2E9,3e-2,true,false,null]})",
       true},
      {"a repeated data: the last counts",
       R"({"data":[{"listname":"old"}],"data":[{"listname":"new"},{"listname":"newer"}]})", true},
      {"a data array that a later scalar replaces", R"({"data":[{"listname":"a"}],"data":3})",
       false},
      {"no data", R"({"lists":[]})", false},
      {"data is no array", R"({"data":{"listname":"a"}})", false},
      {"a record that is no object", R"({"data":[{"listname":"a"},"b"]})", false},
      {"a record that is an array", R"({"data":[["listname","a"]]})", false},
      {"the reply is an array", R"([{"listname":"a"}])", false},
      {"the reply is a text", R"("data")", false},
      {"unclosed", R"({"data":[{"listname":"a"})", false},
      {"text after the object", R"({"data":[]} {})", false},
      {"empty", "", false},
      {"a trailing comma", R"({"data":[{"listname":"a"},]})", false},
      {"a single-quoted name", R"({'data':[]})", false},
      {"a control character in a text", "{\"data\":[{\"listname\":\"a\tb\"}]}", false},
      {"an unknown escape", R"({"data":[{"listname":"\x41"}]})", false},
      {"a short \\u escape", R"({"data":[{"listname":"\u00g1"}]})", false},
      {"a lone high surrogate", R"({"data":[{"listname":"\ud83d x"}]})", false},
      {"a lone low surrogate", R"({"data":[{"listname":"\ude00"}]})", false},
      {"a broken UTF-8 sequence", "{\"data\":[{\"listname\":\"K\xC3se\"}]}", false},
      {"an overlong UTF-8 sequence", "{\"data\":[{\"listname\":\"\xC0\xAF\"}]}", false},
      {"a UTF-8 surrogate", "{\"data\":[{\"listname\":\"\xED\xA0\x80\"}]}", false},
      {"a leading zero", R"({"data":[],"n":01})", false},
      {"a bare minus", R"({"data":[],"n":-})", false},
      {"a point without digits", R"({"data":[],"n":1.})", false},
      {"a number glued to a word", R"({"data":[],"n":1.true})", false},
      {"an exponent without digits", R"({"data":[],"n":1e+})", false},
      {"a misspelt literal", R"({"data":[],"n":nul})", false},
      {"a literal glued to more", R"({"data":[],"n":truex})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ReadThroughTree(c.text).has_value(), c.readable);  // the case is what it says
    ExpectSameAsTree(c.text);
  }
}

TEST(CatalogueReader, AgreesOnEveryOneCharacterCorruption) {
  const std::string base =
      R"({"data":[{"dhuid":"1","listname":"K\u00e4se \"alt\"","difficulty":"3"},)"
      R"({"dhuid":"2","listname":"Tiere","wordlist":"a,b","n":[-1.5e2,true,null]}],"x":{}})";
  ASSERT_TRUE(ExpectSameAsTree(base));
  const std::string inserts[] = {"\"", "\\", "{", "}", "[",    "]",    ",",   ":",
                                 " ",  "x",  "0", "-", "\x01", "\xC3", "\xFF"};
  for (size_t at = 0; at <= base.size(); ++at) {
    SCOPED_TRACE("at " + std::to_string(at));
    if (at < base.size()) ExpectSameAsTree(base.substr(0, at) + base.substr(at + 1));
    for (const std::string& insert : inserts)
      ExpectSameAsTree(base.substr(0, at) + insert + base.substr(at));
  }
}

}  // namespace
}  // namespace hg::test
