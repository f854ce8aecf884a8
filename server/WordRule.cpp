// Cleaning and validating the words of a list.
#include "WordRule.h"

#include <algorithm>
#include <unordered_set>

namespace hushgrove::server {

namespace {

// Turns a list's text into distinct trimmed words and judges whether enough remain. CleanWords
// does the splitting and IsWordListValid counts its result, so both follow the same limits.
// Lengths are in characters, not bytes.
constexpr size_t kMaximumWordLength = 20;
constexpr size_t kMinimumWordCount = 5;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

size_t CharacterCount(std::string_view utf8) {
  // Every byte that is not a continuation byte (10xxxxxx) starts a character.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // "é" is the bytes C3 A9; only C3 is counted, giving 1.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::vector<std::string> CleanWords(std::string_view input) {
  std::vector<std::string> words;
  // The views point into input, not into words, whose strings may move as the vector grows.
  std::unordered_set<std::string_view> seen;
  size_t start = 0;
  // With "a," the last round starts at 2, the size, and yields an empty piece, which is dropped.
  while (start <= input.size()) {
    size_t end = input.find_first_of(",\n", start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view word = Trim(input.substr(start, end - start));
    const size_t length = CharacterCount(word);
    if (length > 0 && length <= kMaximumWordLength && seen.insert(word).second) {
      words.emplace_back(word);
    }
    start = end + 1;
  }
  return words;
}

bool IsWordListValid(std::string_view input) {
  return CleanWords(input).size() >= kMinimumWordCount;
}

bool IsListNameValid(std::string_view listName) {
  return CharacterCount(listName) >= 2;
}

}  // namespace hushgrove::server
