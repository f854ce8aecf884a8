// POSIX whole-file read.
#include "TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hg::server {

// Appends chunks until read returns 0, retrying after a signal; a later read error returns false
// with the part already read left in text, while a failed open leaves text untouched.
bool ReadTextFile(const std::string& path, std::string* text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text->clear();
  char buffer[65536];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return got == 0;
}

}  // namespace hg::server
