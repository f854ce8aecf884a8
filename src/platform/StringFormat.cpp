// A small recursive-descent formatter for the string tables' message syntax.
#include "platform/StringFormat.h"

#include <cctype>

namespace hg {

namespace {

// Argument numbers past this are refused: no message has that many, and an unbounded number
// would overflow while it is read.
constexpr int kMaxArgumentNumber = 99;

// The operands of a decimal number that plural rules look at: the integer part and whether
// there are visible fraction digits.
struct PluralOperands {
  // The sign is not kept, so "-1" and "1" land in the same category.
  unsigned long long i = 0;
  // Set by digits after the point whatever their value: "1.0" has a fraction and "1" has none.
  bool fraction = false;
};

// Succeeds only when the whole text is a number: an optional sign, 1 to 18 digits, then optionally
// a point with at least one digit. "2.5" gives i = 2 with a fraction, while "1,000", "3." and ".5"
// fail. On failure `out` may already be partly filled.
bool ReadOperands(const std::string& value, PluralOperands* out) {
  size_t p = 0;
  if (p < value.size() && (value[p] == '-' || value[p] == '+')) ++p;
  size_t digits = 0;
  // Counting goes on past 18 digits although the value stops growing, so that the check below can
  // tell the number was too long.
  for (; p < value.size() && std::isdigit(static_cast<unsigned char>(value[p])); ++p, ++digits)
    if (digits < 18) out->i = out->i * 10 + static_cast<unsigned>(value[p] - '0');
  // Past 18 digits the integer would overflow; no caption counts that far.
  if (digits == 0 || digits > 18) return false;
  if (p < value.size() && value[p] == '.') {
    ++p;
    size_t fractionDigits = 0;
    for (; p < value.size() && std::isdigit(static_cast<unsigned char>(value[p])); ++p)
      ++fractionDigits;
    if (fractionDigits == 0) return false;
    out->fraction = true;
  }
  return p == value.size();
}

// Text and Placeholder call each other and share the cursor `pos`. Either one returns false with
// `error` set, and the parser is then finished: output, cursor and `numbers` are left half done.
// The references mean that message, arguments and locale must outlive the parser.
struct Parser {
  const std::string& s;
  const std::vector<std::string>& args;
  const std::string& locale;
  size_t pos = 0;
  std::string error;
  std::vector<std::string>
      numbers;  // the numbers of the plural branches being read, innermost last

  bool AtEnd() const { return pos >= s.size(); }

  void SkipSpaces() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }

  // Text up to the end, or up to an unmatched '}' when `nested`.
  bool Text(bool nested, std::string* out) {
    while (!AtEnd()) {
      char c = s[pos];
      if (c == '{') {
        // The escape is tested before the placeholder, so "{{0}}" comes out as "{0}" at the top
        // level and takes no argument.
        if (pos + 1 < s.size() && s[pos + 1] == '{') {
          out->push_back('{');
          pos += 2;
          continue;
        }
        if (!Placeholder(out)) return false;
        continue;
      }
      if (c == '}') {
        // Inside a branch "}}" is no escape: in "{0, select, true {yes}}" the first brace ends the
        // branch and the second ends the select.
        if (pos + 1 < s.size() && s[pos + 1] == '}' && !nested) {
          out->push_back('}');
          pos += 2;
          continue;
        }
        // The cursor stays on the brace, and Placeholder steps over it.
        if (nested) return true;
        error = "unmatched '}' at " + std::to_string(pos);
        return false;
      }
      // Outside a plural '#' is an ordinary character. A select nested in a plural branch still
      // sees the number, because the stack is not empty there.
      if (c == '#' && !numbers.empty()) {
        *out += numbers.back();
        ++pos;
        continue;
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

  bool Placeholder(std::string* out) {
    const size_t start = pos;
    ++pos;  // '{'
    SkipSpaces();
    size_t digits = 0;
    int index = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      // Stops growing once past the limit, so it never exceeds 999: "12345" is read as 123, the
      // other digits are skipped, and the check below refuses it.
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
    bool plural = false;
    // Only the prefix is compared; a longer word such as "selected" fails at the comma check that
    // follows.
    if (s.compare(pos, 6, "select") == 0) {
      pos += 6;
    } else if (s.compare(pos, 6, "plural") == 0) {
      pos += 6;
      plural = true;
    } else {
      error = "unknown placeholder form at " + std::to_string(start);
      return false;
    }
    SkipSpaces();
    if (AtEnd() || s[pos] != ',') {
      error = "select without branches at " + std::to_string(start);
      return false;
    }
    ++pos;
    // A missing argument reads as empty text. No select key can equal it, since empty keys are
    // refused, and its plural category is "other".
    const std::string value = have ? args[static_cast<size_t>(index)] : std::string();
    // A plural branch is picked by the exact number ("=1") before the number's category.
    const std::string category = plural ? PluralCategory(locale, value) : std::string();
    bool exact = false;
    // Pushed before the branches are read because '#' is replaced while Text runs; popped once the
    // last branch is done, which brings back the number of an enclosing plural.
    if (plural) numbers.push_back(value);
    std::string chosen, other;
    bool matched = false, hasOther = false;
    // Each branch is parsed in full, chosen or not: that is how the cursor finds the end of the
    // form, and how errors in unchosen branches come to light.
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
      // Kept apart from `chosen`, so "other" may stand anywhere among the branches. If it is
      // repeated the last one counts, whereas for other keys the first match does.
      if (key == "other") {
        other = branch;
        hasOther = true;
      }
      if (!plural) {
        if (key != "other" && !matched && key == value) {
          chosen = branch;
          matched = true;
        }
      } else if (key[0] == '=') {
        // The comparison is by text, so "=1" matches "1" but not "1.0". It may replace a category
        // match made earlier: for "1", "one {a} =1 {b} other {c}" gives b.
        if (!exact && have && key.compare(1, std::string::npos, value) == 0) {
          chosen = branch;
          matched = exact = true;
        }
      } else if (key != "zero" && key != "one" && key != "two" && key != "few" && key != "many" &&
                 key != "other") {
        error = "unknown plural category \"" + key + "\" at " + std::to_string(keyStart);
        return false;
      } else if (!matched && key != "other" && key == category) {
        // An exact match also sets `matched`, so a category branch that comes later cannot replace
        // it.
        chosen = branch;
        matched = true;
      }
    }
    if (plural) {
      numbers.pop_back();
      // A select may lack "other"; when nothing matches it then adds no text.
      if (!hasOther) {
        error = "plural without an \"other\" branch at " + std::to_string(start);
        return false;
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

std::string PluralCategory(const std::string& locale, const std::string& value) {
  PluralOperands n;
  if (!ReadOperands(value, &n)) return "other";
  // Without a '-' find returns npos, and the whole locale is the language.
  const std::string language = locale.substr(0, locale.find('-'));
  const unsigned long long i = n.i, i10 = i % 10, i100 = i % 100;
  // True for whole multiples of a million: 2000000 is "many" in French, Portuguese, Spanish and
  // Italian, 1500000 is "other".
  const bool million = !n.fraction && i != 0 && i % 1000000 == 0;
  if (language == "pl") {
    if (n.fraction) return "other";
    if (i == 1) return "one";
    // 22 and 104 are "few", but 12 and 112 are "many": the teens are excepted in every hundred.
    if (i10 >= 2 && i10 <= 4 && !(i100 >= 12 && i100 <= 14)) return "few";
    return "many";
  }
  // French and Portuguese take 0 and 1 (and 1.5) as singular.
  if (language == "fr" || language == "pt") {
    if (i == 0 || i == 1) return "one";
    return million ? "many" : "other";
  }
  if (language == "es" || language == "it") {
    if (i == 1 && !n.fraction) return "one";
    return million ? "many" : "other";
  }
  // English, German, Dutch and the default.
  return i == 1 && !n.fraction ? "one" : "other";
}

// If parsing fails anywhere the message comes back unformatted, and the text built so far is
// discarded.
std::string FormatMessage(const std::string& message, const std::vector<std::string>& args,
                          const std::string& locale) {
  Parser p{message, args, locale, 0, {}, {}};
  std::string out;
  if (!p.Text(false, &out)) return message;
  return out;
}

// Runs the formatter without arguments; as it reads every branch whatever the value, one pass
// checks the whole message. `error` may be null and is left alone on success.
bool ValidateMessage(const std::string& message, std::string* error) {
  static const std::vector<std::string> none;
  static const std::string en = "en";
  Parser p{message, none, en, 0, {}, {}};
  std::string out;
  if (p.Text(false, &out)) return true;
  if (error) *error = p.error;
  return false;
}

}  // namespace hg
