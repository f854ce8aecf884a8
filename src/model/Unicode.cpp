// UTF-8 decoding and the generated case-folding and white-space tables.
#include "model/Unicode.h"

#include <algorithm>
#include <iterator>

namespace hg {

namespace {

#include "UnicodeTables.inc"

// Stands for malformed input in Decode's result. The same value is also an ordinary code point
// that a text may hold, so FoldCase has to tell the two apart by their bytes.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `i` and advances past it; a malformed sequence yields U+FFFD and
// advances by one byte.
char32_t Decode(const std::string& text, size_t* i) {
  const unsigned char c = static_cast<unsigned char>(text[*i]);
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
  // byte such as 0x80 matches no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Checked before any continuation byte is read, so a sequence cut off by the end of the text is
  // not read past it.
  if (n == 0 || *i + n > text.size()) {
    ++*i;
    return kReplacement;
  }
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[*i + k]);
    if ((b & 0xC0) != 0x80) {
      // One byte only, so the byte that broke the sequence is decoded on its own: 0xC3 followed by
      // "A" gives U+FFFD, then "A".
      ++*i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: for C3 A9, 0x03 << 6 | 0x29 is 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  *i += n;
  return cp;
}

}  // namespace

std::vector<std::string> SplitCodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    // Called only to move `i`; the bytes are copied unchanged, so the pieces joined together give
    // back the text, malformed bytes included.
    Decode(text, &i);
    out.push_back(text.substr(start, i - start));
  }
  return out;
}

char32_t FirstCodePoint(const std::string& text) {
  size_t i = 0;
  return text.empty() ? kReplacement : Decode(text, &i);
}

std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // For U+20AC the three bytes come out as 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2
    // 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

char32_t SimpleCaseFold(char32_t cp) {
  // The last run starting at or before cp; cp folds when it is one of that run's code points.
  const auto* begin = std::begin(kSimpleCaseFolding);
  // The binary search needs the table sorted by `first`.
  const auto* it = std::upper_bound(begin, std::end(kSimpleCaseFolding), cp,
                                    [](char32_t c, const FoldRun& r) { return c < r.first; });
  // `cp` lies before the first run, so there is no earlier run to step back to.
  if (it == begin) return cp;
  --it;
  const char32_t offset = cp - it->first;
  // A run with first 0x100, stride 2 and count 3 holds 0x100, 0x102 and 0x104: 0x101 fails the
  // remainder test, and 0x106 gives index 3 and fails the count.
  if (offset % it->stride != 0 || offset / it->stride >= it->count) return cp;
  return static_cast<char32_t>(static_cast<int>(cp) + it->delta);
}

std::string FoldCase(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t cp = Decode(text, &i);
    // A U+FFFD really present in the text has the bytes EF BF BD. Any other bytes that decode to
    // it are malformed and are copied, since encoding the replacement would change them.
    const bool malformed =
        cp == kReplacement && text.compare(start, i - start, "\xEF\xBF\xBD") != 0;
    if (malformed)
      out.append(text, start, i - start);
    else
      out += EncodeUtf8(SimpleCaseFold(cp));
  }
  return out;
}

bool IsWhiteSpace(char32_t cp) {
  for (const CodeRange& r : kWhiteSpace)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

std::string TrimWhiteSpace(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!IsWhiteSpace(Decode(text, &next))) break;
    begin = next;
  }
  size_t end = begin;
  // `end` moves only past code points that are not white space, so inner spaces stay and trailing
  // ones drop off. For " a b ", begin is 1 and end goes to 2, then 4, which leaves "a b". A text
  // of white space alone skips this loop and gives an empty result.
  for (size_t i = begin; i < text.size();) {
    if (!IsWhiteSpace(Decode(text, &i))) end = i;
  }
  return text.substr(begin, end - begin);
}

}  // namespace hg
