// Accept-Encoding: a comma-separated list of codings, each with an optional ";q=" weight.
#include "ContentCoding.h"

#include <cstdlib>
#include <string>

namespace hg::server {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameCoding(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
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
    const std::string_view name = Trim(item.substr(0, semicolon));
    int quality = 1000;
    if (semicolon != std::string_view::npos) {
      const std::string_view parameter = Trim(item.substr(semicolon + 1));
      if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
          parameter[1] == '=') {
        const std::string weight(Trim(parameter.substr(2)));
        quality = static_cast<int>(std::strtod(weight.c_str(), nullptr) * 1000.0 + 0.5);
      }
    }
    if (SameCoding(name, coding)) named = quality;
    if (name == "*") star = quality;
  }
  return named >= 0 ? named : star;
}

}  // namespace

Coding ChooseCoding(std::string_view acceptEncoding, bool haveGzip, bool haveBrotli) {
  const int brotli = haveBrotli ? Quality(acceptEncoding, "br") : -1;
  const int gzip = haveGzip ? Quality(acceptEncoding, "gzip") : -1;
  if (brotli > 0 && brotli >= gzip) return Coding::Brotli;
  if (gzip > 0) return Coding::Gzip;
  return Coding::Identity;
}

}  // namespace hg::server
