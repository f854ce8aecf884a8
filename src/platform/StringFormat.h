// Message formatting for string tables: positional placeholders "{0}", select forms
// "{0, select, true {yes} false {no} other {...}}" (branches may nest), plural forms
// "{0, plural, =0 {none} one {# word} few {# words} other {# words}}" chosen by the locale's
// plural rules ("#" in a plural branch is the number), "{{" and "}}" for braces.
#pragma once

#include <string>
#include <vector>

namespace hg {

// The plural category of the number `value` (decimal text, "1", "2.5") in `locale`: "one",
// "few", "many" or "other", by the language's rules for cardinal numbers. Text that is no number
// is "other".
std::string PluralCategory(const std::string& locale, const std::string& value);

// Formats `message` with `args`; plural forms follow the rules of `locale`. A placeholder without
// an argument stays as written.
std::string FormatMessage(const std::string& message, const std::vector<std::string>& args,
                          const std::string& locale = "en");
// True when every brace of `message` is balanced and every placeholder is well formed;
// otherwise false with a reason.
bool ValidateMessage(const std::string& message, std::string* error);

}  // namespace hg
