// Message formatting for string tables: positional placeholders "{0}", select forms
// "{0, select, true {yes} false {no} other {...}}" (branches may nest), "{{" and "}}" for braces.
#pragma once

#include <string>
#include <vector>

namespace hg {

// Formats `message` with `args`. A placeholder without an argument stays as written.
std::string FormatMessage(const std::string& message, const std::vector<std::string>& args);
// True when every brace of `message` is balanced and every placeholder is well formed;
// otherwise false with a reason.
bool ValidateMessage(const std::string& message, std::string* error);

}  // namespace hg
