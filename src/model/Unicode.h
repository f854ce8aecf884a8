// Unicode text rules the game applies to words and names: code points in UTF-8, simple case
// folding (so a letter matches its other case in every script) and Unicode white space (so a
// no-break space is trimmed like a space). The tables are generated from Unicode's data at
// build time, so every build folds and trims alike.
#pragma once

#include <string>
#include <vector>

namespace hg {

// The code points of a UTF-8 text, each as its own text; a malformed byte stands alone.
std::vector<std::string> SplitCodePoints(const std::string& text);
// The first code point of `text` (U+FFFD when malformed or empty).
char32_t FirstCodePoint(const std::string& text);
std::string EncodeUtf8(char32_t codePoint);

// Unicode simple case folding of one code point (itself when it has no folding).
char32_t SimpleCaseFold(char32_t codePoint);
// Every code point folded; malformed bytes are kept as they are.
std::string FoldCase(const std::string& text);
bool IsWhiteSpace(char32_t codePoint);
// The text without Unicode white space at either end.
std::string TrimWhiteSpace(const std::string& text);

}  // namespace hg
