// A small recursive-descent formatter for the string tables' message syntax.
#include "platform/StringFormat.h"

#include <cctype>

namespace hg {

namespace {

// Argument numbers past this are refused: no message has that many, and an unbounded number
// would overflow while it is read.
constexpr int kMaxArgumentNumber = 99;

// Expands one message in a single left-to-right pass over a shared cursor, `pos`. Text copies
// literal characters and hands each opening brace that isn't doubled to Placeholder, which for a
// select form calls Text again for the branch bodies, so branches nest to the depth of the
// recursion. A false return means `error` is set and the output is incomplete, so callers drop it.
// FormatMessage and ValidateMessage each build a fresh Parser, which only refers to its message
// and arguments, so both must outlive it.
struct Parser {
  const std::string& s;
  const std::vector<std::string>& args;
  size_t pos = 0;
  std::string error;

  bool AtEnd() const { return pos >= s.size(); }

  void SkipSpaces() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }

  // Text up to the end, or up to an unmatched '}' when `nested`.
  bool Text(bool nested, std::string* out) {
    // In a nested call the loop stops with `pos` on the closing '}' and leaves it for Placeholder
    // to step over.
    while (!AtEnd()) {
      char c = s[pos];
      if (c == '{') {
        if (pos + 1 < s.size() && s[pos + 1] == '{') {
          out->push_back('{');
          pos += 2;
          continue;
        }
        if (!Placeholder(out)) return false;
        continue;
      }
      if (c == '}') {
        // "}}" is an escape at the top level only. In a branch the first '}' ends the branch and
        // the second may end the select, as in "{0, select, true {yes}}".
        if (pos + 1 < s.size() && s[pos + 1] == '}' && !nested) {
          out->push_back('}');
          pos += 2;
          continue;
        }
        if (nested) return true;
        error = "unmatched '}' at " + std::to_string(pos);
        return false;
      }
      out->push_back(c);
      ++pos;
    }
    if (nested) {
      error = "unterminated branch";
      return false;
    }
    return true;
  }

  // Expects `pos` on the opening '{' and, on success, leaves it just after the matching '}'.
  // `start` is kept for error messages and for copying an unfilled placeholder.
  bool Placeholder(std::string* out) {
    const size_t start = pos;
    ++pos;  // '{'
    SkipSpaces();
    size_t digits = 0;
    int index = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      // Stops growing once past the limit but keeps consuming digits: "12345" goes 1, 12, 123 and
      // stays at 123, which is then refused without overflow.
      if (index <= kMaxArgumentNumber) index = index * 10 + (s[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0) {
      error = "placeholder without an argument number at " + std::to_string(start);
      return false;
    }
    if (index > kMaxArgumentNumber) {
      error = "argument number past " + std::to_string(kMaxArgumentNumber) + " at " +
              std::to_string(start);
      return false;
    }
    SkipSpaces();
    const bool have = index < static_cast<int>(args.size());
    if (!AtEnd() && s[pos] == '}') {
      ++pos;
      if (have)
        *out += args[static_cast<size_t>(index)];
      else
        *out += s.substr(start, pos - start);
      return true;
    }
    if (AtEnd() || s[pos] != ',') {
      error = "bad placeholder at " + std::to_string(start);
      return false;
    }
    ++pos;
    SkipSpaces();
    // `pos` may equal the size here; compare accepts that and simply finds no match.
    if (s.compare(pos, 6, "select") != 0) {
      error = "unknown placeholder form at " + std::to_string(start);
      return false;
    }
    pos += 6;
    SkipSpaces();
    if (AtEnd() || s[pos] != ',') {
      error = "select without branches at " + std::to_string(start);
      return false;
    }
    ++pos;
    // A missing argument counts as an empty value. Branch keys can't be empty, so it falls through
    // to "other".
    const std::string value = have ? args[static_cast<size_t>(index)] : std::string();
    std::string chosen, other;
    bool matched = false, hasOther = false;
    // Every branch is parsed, even after a match, because the cursor has to reach the select's own
    // '}' and errors in unchosen branches must still be found. The first matching key wins, while
    // a repeated "other" replaces the earlier one. With no match and no "other", nothing is
    // appended.
    for (;;) {
      SkipSpaces();
      if (AtEnd()) {
        error = "unterminated select at " + std::to_string(start);
        return false;
      }
      if (s[pos] == '}') {
        ++pos;
        break;
      }
      size_t keyStart = pos;
      while (!AtEnd() && s[pos] != '{' && !std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
      std::string key = s.substr(keyStart, pos - keyStart);
      SkipSpaces();
      if (key.empty() || AtEnd() || s[pos] != '{') {
        error = "select branch without text at " + std::to_string(keyStart);
        return false;
      }
      ++pos;
      std::string branch;
      if (!Text(true, &branch)) return false;
      ++pos;  // the branch's '}'
      if (key == "other") {
        other = branch;
        hasOther = true;
      } else if (!matched && key == value) {
        chosen = branch;
        matched = true;
      }
    }
    if (matched)
      *out += chosen;
    else if (hasOther)
      *out += other;
    return true;
  }
};

}  // namespace

// A malformed message comes back whole and unformatted rather than cut off at the error.
std::string FormatMessage(const std::string& message, const std::vector<std::string>& args) {
  Parser p{message, args, 0, {}};
  std::string out;
  if (!p.Text(false, &out)) return message;
  return out;
}

// Runs the same parser with no arguments, so it accepts exactly what FormatMessage can expand.
// `error` may be null and is written only on failure.
bool ValidateMessage(const std::string& message, std::string* error) {
  static const std::vector<std::string> none;
  Parser p{message, none, 0, {}};
  std::string out;
  if (p.Text(false, &out)) return true;
  if (error) *error = p.error;
  return false;
}

}  // namespace hg
