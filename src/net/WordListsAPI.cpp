// The community service's three requests and the rewrites of their replies.
#include "net/WordListsAPI.h"

#include <nlohmann/json.hpp>

#include "net/CatalogueReader.h"
#include "net/DeploymentConfig.h"
#include "platform/Platform.h"

namespace hg {

namespace {

// Asks the community service for the metadata, the catalogue or one word list and hands the caller
// typed data. Each request starts a Get() routine with a `convert` lambda, which reshapes the
// reply text where needed, deserializes it and calls onResponse, or onError when it cannot be
// read. Transport failures reach the same onError straight from Get(), without passing `convert`.
// Configure() supplies the client, base URL and access code, so it comes before the requests.
bool ReadTexts(const nlohmann::json& object, const char* name, std::vector<std::string>* out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return false;
  for (const auto& v : *it) {
    if (!v.is_string()) return false;
    out->push_back(v.get<std::string>());
  }
  return true;
}

}  // namespace

std::string WordListMetaResponse::Serialize() const {
  // The ordered type writes members in the order they are inserted here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json j;
  j["meta"]["locales"] = meta.locales;
  j["meta"]["languages"] = meta.languages;
  j["meta"]["categories"] = meta.categories;
  // Writes one compact line. With the `replace` handler, invalid UTF-8 becomes the replacement
  // character instead of making dump() throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<WordListMetaResponse> WordListMetaResponse::Deserialize(const std::string& json) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto meta = j.find("meta");
  if (meta == j.end() || !meta->is_object()) return std::nullopt;
  WordListMetaResponse r;
  // All three arrays must be present, though each may be empty. A failure can leave some texts
  // already appended, which is harmless because `r` is dropped.
  if (!ReadTexts(*meta, "locales", &r.meta.locales) ||
      !ReadTexts(*meta, "languages", &r.meta.languages) ||
      !ReadTexts(*meta, "categories", &r.meta.categories))
    return std::nullopt;
  return r;
}

std::optional<WordListSearchResponse> WordListSearchResponse::Deserialize(const std::string& json) {
  auto records = ReadCatalogueRecords(json);
  if (!records) return std::nullopt;
  WordListSearchResponse r;
  r.data = std::move(*records);
  return r;
}

// The service's rewrite is the regular expression (?<!\],\[.*)\],\[ : a "],[" with no "],["
// before it on the same line ('.' stops only at a line feed). Written without a regular
// expression engine; this scan gives the same result on every input: matches of "],[" cannot
// overlap, and the look-behind reads the original text, so exactly the first occurrence of each
// line is replaced.
std::string ReplaceFirstSeparatorPerLine(const std::string& text, const std::string& replacement) {
  // With "X" as the replacement, "a],[b],[c" becomes "aXb],[c"; a separator after a line feed
  // would be replaced again.
  static const std::string separator = "],[";
  std::string out;
  out.reserve(text.size() + replacement.size());
  bool seenOnLine = false;
  for (size_t i = 0; i < text.size();) {
    // Only the flag changes here; the line feed itself is copied by the common step at the end of
    // the loop.
    if (text[i] == '\n') {
      seenOnLine = false;
    } else if (text.compare(i, separator.size(), separator) == 0) {
      out += seenOnLine ? separator : replacement;
      seenOnLine = true;
      i += separator.size();
      continue;
    }
    out += text[i++];
  }
  return out;
}

// Names the three unnamed arrays of the reply. From [["en"],["pl"],["fun"]] the outer brackets
// give {"locales":["en"],["pl"],["fun"]}. The first separator pass then names "languages", and the
// second names "categories".
std::string WordListsAPI::RewriteMetaReply(const std::string& reply) {
  std::string text = ReplaceAll(reply, "[[", "{\"locales\":[");
  text = ReplaceAll(std::move(text), "]]", "]}");
  text = ReplaceFirstSeparatorPerLine(text, "],\"languages\":[");
  // Must follow the languages pass: the text inserted there no longer contains "],[", so the first
  // separator left on the line is the one before the categories.
  text = ReplaceFirstSeparatorPerLine(text, "],\"categories\":[");
  return "{\"meta\":" + text + "}";
}

// Strips any run of either bracket from both ends, so [[{"dhuid":"7"}]] becomes {"dhuid":"7"}.
// Brackets inside the record stay, and a reply of brackets alone gives "".
std::string WordListsAPI::TrimBrackets(const std::string& reply) {
  size_t begin = 0, end = reply.size();
  while (begin < end && (reply[begin] == '[' || reply[begin] == ']')) ++begin;
  while (end > begin && (reply[end - 1] == '[' || reply[end - 1] == ']')) --end;
  return reply.substr(begin, end - begin);
}

void WordListsAPI::Configure(const DeploymentConfig& config, Http* client) {
  http = client;
  baseUrl = config.communityBaseUrl;
  accessCode = config.accessCode;
  limits = config.limits;
}

RoutineHandle WordListsAPI::GetWordListMeta(
    std::function<void(const WordListMetaResponse&)> onResponse, ErrorCallback onError) {
  log::Info("Requesting the word list metadata");
  // The callbacks are captured by value because the reply comes after this function has returned.
  auto convert = [onResponse, onError](const std::string& reply) {
    auto response = WordListMetaResponse::Deserialize(RewriteMetaReply(reply));
    if (!response) {
      const std::string error = "Could not read the word list metadata reply";
      log::Error(error + ": " + Shorten(reply));
      if (onError) onError(error);
      return;
    }
    if (onResponse) onResponse(*response);
  };
  return StartRoutine(Get("/bridge.php?spw=" + accessCode + "&rm=meta", convert, onError));
}

RoutineHandle WordListsAPI::SearchWordLists(
    std::function<void(const WordListSearchResponse&)> onResponse, ErrorCallback onError) {
  auto convert = [onResponse, onError](const std::string& reply) {
    // The reply is a bare array, while the reader expects an object with a "data" member:
    // [{"dhuid":"7"}] becomes {"data":[{"dhuid":"7"}]}.
    const std::string wrapped = "{\"data\":" + reply + "}";
    log::Info(Shorten(wrapped));
    auto response = WordListSearchResponse::Deserialize(wrapped);
    if (!response) {
      const std::string error = "Could not read the word list catalogue reply";
      log::Error(error);
      if (onError) onError(error);
      return;
    }
    if (onResponse) onResponse(*response);
  };
  return StartRoutine(Get("/bridge.php?spw=" + accessCode + "&rm=search", convert, onError));
}

RoutineHandle WordListsAPI::GetWordList(const std::string& dhuid,
                                        std::function<void(const WordListData&)> onResponse,
                                        ErrorCallback onError) {
  auto convert = [onResponse, onError](const std::string& reply) {
    // WordListData::Deserialize() is given the record without the array brackets around it.
    const std::string record = TrimBrackets(reply);
    log::Info(Shorten(record));
    auto list = WordListData::Deserialize(record);
    if (!list) {
      const std::string error = "Could not read the word list reply";
      log::Error(error);
      if (onError) onError(error);
      return;
    }
    if (onResponse) onResponse(*list);
  };
  // The id is encoded so that it stays one query value: "a&b" is sent as "a%26b", where a bare "&"
  // would begin another parameter. The endpoint text is complete before the routine starts, so
  // `dhuid` need not outlive this call.
  return StartRoutine(
      Get("/bridge.php?spw=" + accessCode + "&rm=display&id=" + EncodeQueryValue(dhuid), convert,
          onError));
}

}  // namespace hg
