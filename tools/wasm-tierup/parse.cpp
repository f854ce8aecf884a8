// The JSON reader of the app (nlohmann-json's DOM parser), alone in a module: parse(text) gives
// the number of values in the text, or -1 when it did not parse; why() the parser's message then.
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

char g_why[512];

struct Reader : nlohmann::detail::json_sax_dom_parser<json> {
  using nlohmann::detail::json_sax_dom_parser<json>::json_sax_dom_parser;
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    std::snprintf(g_why, sizeof g_why, "at byte %zu, last token '%.60s': %.300s", position,
                  token.c_str(), e.what());
    return false;
  }
};

int Count(const json& j) {
  int n = 1;
  if (j.is_structured())
    for (const json& e : j) n += Count(e);
  return n;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* why() {
  return g_why;
}

EMSCRIPTEN_KEEPALIVE int parse(const char* text) {
  json j;
  Reader reader(j, false);
  if (!json::sax_parse(text, &reader)) return -1;
  return Count(j);
}

}  // extern "C"
