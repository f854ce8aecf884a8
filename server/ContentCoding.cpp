// Accept-Encoding: a comma-separated list of codings, each with an optional ";q=" weight.
#include "ContentCoding.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "HttpText.h"

namespace hg::server {

namespace {

// A weight in thousandths: "0" to "1" with up to three decimals. Anything else ("nan", "1e999",
// "-1", "2") makes the coding unacceptable rather than reach an out-of-range conversion.
int ParseWeight(std::string_view text) {
  const std::string weight(text);
  char* end = nullptr;
  const double value = std::strtod(weight.c_str(), &end);
  if (weight.empty() || end != weight.c_str() + weight.size() || !std::isfinite(value) ||
      value < 0.0 || value > 1.0) {
    return 0;
  }
  return static_cast<int>(value * 1000.0 + 0.5);
}

// Quality in thousandths: 1000 without a weight, -1 when `coding` (or "*") is not named.
int Quality(std::string_view header, std::string_view coding) {
  int named = -1;
  int star = -1;
  while (!header.empty()) {
    const size_t comma = header.find(',');
    const std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const size_t semicolon = item.find(';');
    const std::string_view name = TrimSpace(item.substr(0, semicolon));
    int quality = 1000;
    if (semicolon != std::string_view::npos) {
      const std::string_view parameter = TrimSpace(item.substr(semicolon + 1));
      if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
          parameter[1] == '=') {
        quality = ParseWeight(TrimSpace(parameter.substr(2)));
      }
    }
    if (EqualsIgnoringCase(name, coding)) named = quality;
    if (name == "*") star = quality;
  }
  return named >= 0 ? named : star;
}

}  // namespace

Coding ChooseCoding(std::string_view acceptEncoding, bool haveGzip, bool haveBrotli) {
  const int brotli = haveBrotli ? Quality(acceptEncoding, "br") : -1;
  const int gzip = haveGzip ? Quality(acceptEncoding, "gzip") : -1;
  // Both "not named" (-1) and "refused" (0) fail the test for above zero. An empty header names
  // nothing, so it leads to the plain form.
  if (brotli > 0 && brotli >= gzip) return Coding::Brotli;
  if (gzip > 0) return Coding::Gzip;
  return Coding::Identity;
}

}  // namespace hg::server
