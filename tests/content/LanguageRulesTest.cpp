// What a reader of each language would catch: spoken words the synthesizer can only spell out,
// French punctuation without its no-break space, role names and words unfit for a family table in
// the word lists, and a word in two lists of one language.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "model/Unicode.h"

namespace hg::contentcheck {
namespace {

// The letters of the eight languages that make a syllable (y is one in Polish and English).
bool IsVowel(const std::string& codePoint) {
  static const std::set<std::string> vowels = [] {
    std::set<std::string> v;
    for (const std::string& c : SplitCodePoints("aeiouyàáâãäåæèéêëìíîïòóôõöøœùúûüýÿąę"))
      v.insert(c);
    return v;
  }();
  return vowels.count(FoldCase(codePoint)) > 0;
}

bool IsLetter(const std::string& codePoint) {
  const unsigned char c = static_cast<unsigned char>(codePoint[0]);
  return std::isalpha(c) || c >= 0xC3;  // Latin letters with marks start at U+00C0
}

// The words of a text that have two letters or more and no vowel ("Hm", "Mmm", "Pst").
std::vector<std::string> VowellessWords(const std::string& text) {
  std::vector<std::string> found;
  std::string word;
  bool vowel = false;
  size_t letters = 0;
  auto flush = [&] {
    if (letters >= 2 && !vowel) found.push_back(word);
    word.clear();
    vowel = false;
    letters = 0;
  };
  for (const std::string& c : SplitCodePoints(text)) {
    if (!IsLetter(c)) {
      flush();
      continue;
    }
    word += c;
    ++letters;
    vowel |= IsVowel(c);
  }
  flush();
  return found;
}

// espeak-ng spells a word without a vowel letter by letter ("Mmm" becomes "em em em"); such a
// clip needs a speech text with a word the voice says as one.
TEST(LanguageRules, SpokenWordsHaveAVowel) {
  const KeyList keys = ReadKeyList();
  for (const std::string& code : LocaleCodes()) {
    const auto captions = StringTable(code + ".json");
    const auto speech = StringTable(code + ".speech.json");
    for (const std::string& key : keys.narration) {
      auto s = speech.find(key);
      auto c = captions.find(key);
      if (s == speech.end() && c == captions.end()) continue;  // reported by the strings check
      const std::string& spoken = s != speech.end() ? s->second : c->second;
      if (s == speech.end() && spoken.find('{') != std::string::npos) continue;  // needs speech
      for (const std::string& w : VowellessWords(spoken))
        ADD_FAILURE() << code << ": \"" << key << "\" speaks \"" << w
                      << "\", which has no vowel: give it a speech text";
    }
  }
}

TEST(LanguageRules, VowellessWordsAreFound) {
  EXPECT_EQ(VowellessWords("Hmm, nie wyszło. W domu, z nim."), std::vector<std::string>{"Hmm"});
  EXPECT_EQ(VowellessWords("Mmh... Pst! Ähm, Hym."), (std::vector<std::string>{"Mmh", "Pst"}));
}

// French puts a no-break space before : ; ! and ? (a time such as "{2}:{3}0" aside).
std::vector<std::string> BareHighPunctuation(const std::string& text) {
  std::vector<std::string> found;
  const std::vector<std::string> c = SplitCodePoints(text);
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i] != ":" && c[i] != ";" && c[i] != "!" && c[i] != "?") continue;
    const std::string before = i ? c[i - 1] : "";
    if (before == "\u00A0" || before == "\u202F") continue;
    if ((before == "!" || before == "?") && (c[i] == "!" || c[i] == "?")) continue;
    const std::string after = i + 1 < c.size() ? c[i + 1] : "";
    const auto timeSide = [](const std::string& s) {
      return s == "}" || s == "{" ||
             (s.size() == 1 && std::isdigit(static_cast<unsigned char>(s[0])));
    };
    if (c[i] == ":" && timeSide(before) && timeSide(after)) continue;
    std::string around;
    for (size_t j = i >= 12 ? i - 12 : 0; j < std::min(c.size(), i + 3); ++j) around += c[j];
    found.push_back(around);
  }
  return found;
}

TEST(LanguageRules, FrenchHighPunctuationHasANoBreakSpace) {
  for (const char* file : {"fr.json", "fr.speech.json"})
    for (const auto& [key, text] : StringTable(file))
      for (const std::string& at : BareHighPunctuation(text))
        ADD_FAILURE() << file << ": \"" << key << "\": no no-break space in \"" << at << "\"";
  std::string help;
  ASSERT_TRUE(ReadFile(ContentDir() / "help" / "fr.txt", &help));
  for (const std::string& at : BareHighPunctuation(help))
    ADD_FAILURE() << "help/fr.txt: no no-break space in \"" << at << "\"";
  EXPECT_EQ(BareHighPunctuation("Durée : {1}:{2}0 ; oui\u00A0! Non ?!").size(), 3u);
}

// The words a language's lists must not hold, folded: content/wordlists/excluded/<code>.txt, one
// word a line, "#" starts a comment.
std::set<std::string> ExcludedWords(const std::string& code) {
  std::set<std::string> words;
  std::string text;
  if (!ReadFile(ContentDir() / "wordlists" / "excluded" / (code + ".txt"), &text)) return words;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = TrimWhiteSpace(line);
    if (!line.empty() && line[0] != '#') words.insert(FoldCase(line));
  }
  return words;
}

struct LocaleList {
  std::string name;
  std::vector<std::string> words;
};

// The built-in lists of a locale, every difficulty together.
std::vector<LocaleList> BuiltinListsOf(const std::string& code) {
  std::vector<LocaleList> lists;
  const json j = ReadJson(ContentDir() / "wordlists" / (code + ".json"));
  if (!j.is_array()) return lists;
  for (const json& l : j) {
    LocaleList list{l.value("listName", std::string()), {}};
    if (l.contains("wordLists") && l["wordLists"].is_array())
      for (const json& text : l["wordLists"])
        if (text.is_string())
          for (const std::string& w : SplitWords(text.get<std::string>())) list.words.push_back(w);
    lists.push_back(std::move(list));
  }
  return lists;
}

// The community seed's lists of a locale.
std::vector<LocaleList> SeedListsOf(const std::string& code) {
  std::vector<LocaleList> lists;
  const json seed = ReadJson(ContentDir() / "community" / "seed.json");
  if (!seed.is_object() || !seed.contains("lists")) return lists;
  for (const json& l : seed["lists"])
    if (l.value("Language", std::string()) == code)
      lists.push_back(
          {l.value("listname", std::string()), SplitWords(l.value("wordlist", std::string()))});
  return lists;
}

TEST(LanguageRules, EveryLocaleHasAnExcludedList) {
  for (const std::string& code : LocaleCodes())
    EXPECT_FALSE(ExcludedWords(code).empty())
        << "content/wordlists/excluded/" << code << ".txt is missing or empty";
}

TEST(LanguageRules, ListsHoldNoExcludedWord) {
  for (const std::string& code : LocaleCodes()) {
    const std::set<std::string> excluded = ExcludedWords(code);
    for (const auto& [where, lists] :
         {std::pair{"built-in", BuiltinListsOf(code)}, std::pair{"community", SeedListsOf(code)}})
      for (const LocaleList& l : lists)
        for (const std::string& w : l.words)
          EXPECT_FALSE(excluded.count(FoldCase(w)))
              << code << " " << where << " list \"" << l.name << "\" holds \"" << w
              << "\", which the excluded list refuses";
  }
}

// A role name as a word to guess would mix up the game: "Sindaco" is the Italian Mayor.
TEST(LanguageRules, ListsHoldNoRoleName) {
  for (const std::string& code : LocaleCodes()) {
    std::map<std::string, std::string> roles;  // folded name -> key
    for (const auto& [key, text] : StringTable(code + ".json"))
      if (key.rfind("role_", 0) == 0) roles[FoldCase(text)] = key;
    for (const auto& [where, lists] :
         {std::pair{"built-in", BuiltinListsOf(code)}, std::pair{"community", SeedListsOf(code)}})
      for (const LocaleList& l : lists)
        for (const std::string& w : l.words) {
          auto role = roles.find(FoldCase(w));
          if (role != roles.end())
            ADD_FAILURE() << code << " " << where << " list \"" << l.name << "\": \"" << w
                          << "\" is the role name " << role->second;
        }
  }
}

TEST(LanguageRules, NoWordInTwoBuiltinListsOfALocale) {
  for (const std::string& code : LocaleCodes()) {
    std::map<std::string, std::string> seen;  // folded word -> list
    for (const LocaleList& l : BuiltinListsOf(code))
      for (const std::string& w : l.words) {
        auto [at, fresh] = seen.emplace(FoldCase(w), l.name);
        EXPECT_TRUE(fresh) << code << ": \"" << w << "\" is in " << at->second << " and in "
                           << l.name;
      }
  }
}

}  // namespace
}  // namespace hg::contentcheck
