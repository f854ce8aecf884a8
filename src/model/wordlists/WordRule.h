// The word rule of custom lists, usable without the preference store (the server validates
// submitted lists with it too).
#pragma once

#include <string>
#include <vector>

namespace hg {

// Longest word kept, in characters (Unicode code points of the UTF-8 text).
constexpr size_t kMaxWordLength = 20;
// A list needs more than this many distinct words.
constexpr size_t kMinWordCountExclusive = 4;
// Longest list name, in characters: a name is one row of the list screens, not a paragraph.
constexpr size_t kMaxListNameLength = 40;

// Commas become line feeds; the text is split at line feeds; each piece is trimmed of white space
// (a carriage return goes with it); empty pieces and pieces longer than kMaxWordLength are dropped;
// repeats are dropped (exact comparison, letter case matters), keeping the first and the order.
std::vector<std::string> CleanWordList(const std::string& input);
// What CleanWordList did, for the editor to tell: the words kept, the pieces left out for being
// longer than kMaxWordLength, the repeats left out, and the lines that held a comma (split).
struct CleanedWords {
  std::vector<std::string> words;
  size_t tooLong = 0;
  size_t duplicates = 0;
  size_t linesWithComma = 0;
};
CleanedWords CleanWordListReport(const std::string& input);
// The first kMaxListNameLength characters of a name (whole UTF-8 sequences only).
std::string CapListName(const std::string& name);
// More than kMinWordCountExclusive words remain after CleanWordList.
bool IsWordListValid(const std::string& input);
// The cleaned words joined with commas (what the list editor stores).
std::string JoinWords(const std::vector<std::string>& words);
// Number of Unicode code points of a UTF-8 text (a stray continuation byte counts as one).
size_t Utf8Length(const std::string& text);

}  // namespace hg
