// Parsing of JSON text with the non-throwing API, for every text the content and the packs bring.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace hg {

// The value of `text`, or a discarded value when it is not JSON. A text that does not parse is
// read a second time before it counts as invalid: WebKit's optimizing WebAssembly tier (WebKitGTK
// 2.50) now and then gives the parser's token loop a stale token while its compiler threads
// install new code, and the same text then parses on the next try. A second try is logged.
nlohmann::json ParseJson(const std::string& text);

}  // namespace hg
