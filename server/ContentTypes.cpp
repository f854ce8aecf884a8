// Extension table of the file kinds the app ships.
#include "ContentTypes.h"

#include <array>

namespace hg::server {

namespace {

// Maps a file name to its MIME type and a flag for compression by comparing its ending with a
// fixed table, in table order, and falls back to a generic binary type.
struct Entry {
  std::string_view extension;
  ContentType type;
};

constexpr std::array kTypes = {
    Entry{".html", {"text/html; charset=utf-8", true}},
    Entry{".js", {"text/javascript; charset=utf-8", true}},
    Entry{".mjs", {"text/javascript; charset=utf-8", true}},
    Entry{".wasm", {"application/wasm", true}},
    Entry{".css", {"text/css; charset=utf-8", true}},
    Entry{".json", {"application/json", true}},
    Entry{".webmanifest", {"application/manifest+json", true}},
    Entry{".svg", {"image/svg+xml", true}},
    Entry{".txt", {"text/plain; charset=utf-8", true}},
    Entry{".png", {"image/png", false}},
    Entry{".ico", {"image/x-icon", false}},
    Entry{".mp3", {"audio/mpeg", false}},
    Entry{".bin", {"application/octet-stream", false}},
};

// Only the file name's tail is lowered, so `suffix` must already be lower case, as the table's
// extensions are.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

ContentType ContentTypeFor(std::string_view fileName) {
  // The leading dot is part of the comparison, so "app.mjs" does not match ".js" even though that
  // entry comes earlier.
  for (const Entry& entry : kTypes) {
    if (EndsWithIgnoringCase(fileName, entry.extension)) return entry.type;
  }
  // Unknown kinds are sent as plain binary data and left uncompressed.
  return {"application/octet-stream", false};
}

}  // namespace hg::server
