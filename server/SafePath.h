// Turns a request path into a file path that cannot leave its root folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace hg::server {

enum class PathCheck {
  Ok,
  Escapes,  // "..", ".", an empty or absolute segment, a NUL or backslash: never a file of ours
};

struct ResolvedPath {
  PathCheck check = PathCheck::Escapes;
  std::filesystem::path path;  // root joined with the segments, when check is Ok
  bool isDirectory = false;    // the request ended in "/" or was empty
};

// `relative` is the already URL-decoded request path below the root, without its leading "/".
// The check is made on the text alone: nothing outside the root is ever looked at.
ResolvedPath ResolveBelow(const std::filesystem::path& root, std::string_view relative);

}  // namespace hg::server
