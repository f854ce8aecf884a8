// Joining a relative path from outside input (a downloaded pack's path, an old list's entry name)
// to a directory so that the result cannot leave that directory.
#pragma once

#include <string>

namespace hg {

// True when `relative` names something strictly inside a directory: not empty, not absolute
// (no leading separator, no drive letter), no NUL, and no "." / ".." segment that could climb out
// or name the directory itself. Both '/' and '\\' count as separators.
bool IsSafeRelativePath(const std::string& relative);
// directory + "/" + relative when IsSafeRelativePath(relative); otherwise false.
bool JoinInside(const std::string& directory, const std::string& relative, std::string* out);
// Everything before the last separator ("" when there is none).
std::string ParentPath(const std::string& path);

}  // namespace hg
