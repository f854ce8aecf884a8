// Hand-written serialization: member order is part of the format, and the catalogue of ten
// thousand lists is built in one pass into one buffer.
#include "WireFormat.h"

namespace hg::server {

namespace {

// Builds JSON replies by appending straight to one string, with no document tree between. The
// reply functions write the brackets and fix the member order, and names and values from the data
// pass through AppendJsonString, which adds quotes and escapes. Commas go before an element rather
// than after it, so an empty vector gives "[]".
void AppendNames(std::string* out, const std::vector<std::string>& names) {
  out->push_back('[');
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out->push_back(',');
    AppendJsonString(out, names[i]);
  }
  out->push_back(']');
}

// The caller passes first as true for the opening member only, which omits the comma. The name is
// written unescaped, so it must be a plain literal.
void AppendMember(std::string* out, const char* name, std::string_view value, bool first) {
  if (!first) out->push_back(',');
  out->push_back('"');
  out->append(name);
  out->append("\":");
  AppendJsonString(out, value);
}

}  // namespace

void AppendJsonString(std::string* out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out->push_back('"');
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass the test below 0x20; unsigned,
    // they fall through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(c);
    } else if (c == '\n') {
      out->append("\\n");
    } else if (c == '\r') {
      out->append("\\r");
    } else if (c == '\t') {
      out->append("\\t");
    } else if (byte < 0x20) {
      out->append("\\u00");
      out->push_back(kHex[byte >> 4]);
      out->push_back(kHex[byte & 15]);
    } else {
      out->push_back(c);
    }
  }
  out->push_back('"');
}

std::string MetaReply(const CommunityMeta& meta) {
  std::string out = "[";
  AppendNames(&out, meta.locales);
  out.push_back(',');
  AppendNames(&out, meta.languages);
  out.push_back(',');
  AppendNames(&out, meta.categories);
  out.push_back(']');
  return out;
}

void AppendCatalogueRecord(std::string* out, const CommunityList& list) {
  out->push_back('{');
  // The id is sent as a quoted string, not a JSON number.
  AppendMember(out, "dhuid", std::to_string(list.id), true);
  AppendMember(out, "listname", list.listname, false);
  AppendMember(out, "difficulty", list.difficulty, false);
  AppendMember(out, "category", list.category, false);
  AppendMember(out, "Language", list.language, false);
  out->push_back('}');
}

std::string CatalogueReply(const std::vector<CommunityList>& lists) {
  std::string out = "[";
  // An estimate of 112 bytes per record plus the two outer brackets; longer records only make the
  // string grow.
  out.reserve(lists.size() * 112 + 2);
  for (size_t i = 0; i < lists.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendCatalogueRecord(&out, lists[i]);
  }
  out.push_back(']');
  return out;
}

// One list still goes out as an array of one object.
std::string ListReply(const CommunityList& list) {
  std::string out = "[{";
  AppendMember(&out, "dhuid", std::to_string(list.id), true);
  AppendMember(&out, "listname", list.listname, false);
  AppendMember(&out, "authname", list.authname, false);
  AppendMember(&out, "difficulty", list.difficulty, false);
  AppendMember(&out, "category", list.category, false);
  AppendMember(&out, "Language", list.language, false);
  AppendMember(&out, "wordlist", list.wordlist, false);
  out.append("}]");
  return out;
}

}  // namespace hg::server
