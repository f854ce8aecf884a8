// Lexical checks for relative paths taken from outside input.
#include "platform/SafePath.h"

namespace hg {

static bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool IsSafeRelativePath(const std::string& relative) {
  if (relative.empty() || IsSeparator(relative[0])) return false;
  if (relative.size() >= 2 && relative[1] == ':') return false;  // "C:..."
  size_t start = 0;
  std::string segment;
  for (size_t i = 0; i <= relative.size(); ++i) {
    if (i < relative.size() && relative[i] == '\0') return false;
    if (i == relative.size() || IsSeparator(relative[i])) {
      segment = relative.substr(start, i - start);
      if (segment == "..") return false;
      start = i + 1;
    }
  }
  // The last segment must name a file: not empty (a trailing separator) and not ".".
  return !segment.empty() && segment != ".";
}

bool JoinInside(const std::string& directory, const std::string& relative, std::string* out) {
  if (!IsSafeRelativePath(relative)) return false;
  *out = directory + "/" + relative;
  return true;
}

std::string ParentPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace hg
