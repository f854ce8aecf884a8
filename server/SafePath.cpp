// Segment-by-segment check of request paths.
#include "SafePath.h"

namespace hg::server {

// Splits the request text at "/" and joins the segments to the root one by one, with the result
// left at its default Escapes and an empty path as soon as a character or segment is refused.
ResolvedPath ResolveBelow(const std::filesystem::path& root, std::string_view relative) {
  ResolvedPath result;
  if (relative.find('\0') != std::string_view::npos ||
      relative.find('\\') != std::string_view::npos) {
    return result;
  }
  std::filesystem::path path = root;
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    const bool last = end == std::string_view::npos;
    if (last) end = relative.size();
    const std::string_view segment = relative.substr(start, end - start);
    // An empty segment is "//" or a leading "/" (an absolute path); "." and ".." walk around.
    if (segment.empty() || segment == "." || segment == "..") return result;
    path /= std::filesystem::path(std::string(segment));
    if (last) {
      start = relative.size();
      result.isDirectory = false;
    } else {
      start = end + 1;
      // For "a/b/" the second segment moves start to 4, the text's size, so the loop ends before
      // an empty last segment could be refused; "a//b" goes round again and is refused.
      result.isDirectory = start == relative.size();
    }
  }
  if (relative.empty()) result.isDirectory = true;
  result.check = PathCheck::Ok;
  result.path = std::move(path);
  return result;
}

}  // namespace hg::server
