// The word rule: cleaning a typed word text and the minimum size of a list.
#include "model/wordlists/WordRule.h"

#include <algorithm>
#include <unordered_set>

#include "model/Unicode.h"

namespace hg {

size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Count lead bytes and ASCII; continuation bytes (10xxxxxx) belong to the character before,
    // unless they stand at the start.
    if ((c & 0xC0) != 0x80 || i == 0) ++n;
  }
  return n;
}

CleanedWords CleanWordListReport(const std::string& input) {
  CleanedWords out;
  std::vector<std::string> pieces;
  std::string piece;
  bool comma = false;
  for (char c : input) {
    if (c == ',' || c == '\n') {
      comma |= c == ',';
      if (c == '\n' && comma) {
        ++out.linesWithComma;
        comma = false;
      }
      pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (comma) ++out.linesWithComma;
  pieces.push_back(std::move(piece));

  // Trimmed from the last piece to the first; the order of what stays is unchanged. Kept pieces
  // are collected back to front and turned round once, so dropping pieces costs nothing extra.
  std::vector<std::string> kept;
  kept.reserve(pieces.size());
  for (size_t i = pieces.size(); i-- > 0;) {
    std::string trimmed = TrimWhiteSpace(pieces[i]);
    const size_t length = Utf8Length(trimmed);
    if (length > kMaxWordLength) ++out.tooLong;
    if (length > 0 && length <= kMaxWordLength) kept.push_back(std::move(trimmed));
  }
  std::reverse(kept.begin(), kept.end());

  std::unordered_set<std::string> seen;
  for (std::string& p : kept) {
    if (seen.insert(p).second)
      out.words.push_back(std::move(p));
    else
      ++out.duplicates;
  }
  return out;
}

std::vector<std::string> CleanWordList(const std::string& input) {
  return CleanWordListReport(input).words;
}

std::string CapListName(const std::string& name) {
  size_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c & 0xC0) != 0x80 || i == 0) {
      if (characters == kMaxListNameLength) return name.substr(0, i);
      ++characters;
    }
  }
  return name;
}

bool IsWordListValid(const std::string& input) {
  return CleanWordList(input).size() > kMinWordCountExclusive;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) out += ',';
    out += words[i];
  }
  return out;
}

}  // namespace hg
