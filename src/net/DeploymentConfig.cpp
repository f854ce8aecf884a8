// Reading the deployment values and the small URL helpers of the network clients.
#include "net/DeploymentConfig.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"

namespace hg {

namespace {

// Turns deployment JSON into a DeploymentConfig and gives the network clients their URL and log
// helpers. ReadDeploymentConfig() parses the shipped text and then the served text into the same
// struct, so a member of the later text wins and a missing one keeps its value.
// ParseDeploymentConfig() finds the sections with Section() and fills a copy with ReadText() and
// ReadNumber(), which accept an absent member but reject a wrong type.
bool ReadText(const nlohmann::json& object, const char* name, std::string* out,
              std::string* error) {
  auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    *error = std::string("deployment member ") + name + " is not a text";
    return false;
  }
  *out = it->get<std::string>();
  return true;
}

// Accepts only what the JSON library holds as an unsigned integer: 5000 passes, while -1 and
// 5000.0 are rejected with an error.
template <class T>
bool ReadNumber(const nlohmann::json& object, const char* name, T* out, std::string* error) {
  auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_number_unsigned()) {
    *error = std::string("deployment member ") + name + " is not a whole number";
    return false;
  }
  *out = static_cast<T>(it->get<uint64_t>());
  return true;
}

// An absent section yields the shared empty object, so its members simply count as missing; null
// means that the member exists but is not an object. The static object outlives the call, and the
// other pointers lead into `root`, which must stay alive while they are used.
const nlohmann::json* Section(const nlohmann::json& root, const char* name, std::string* error) {
  static const nlohmann::json empty = nlohmann::json::object();
  auto it = root.find(name);
  if (it == root.end()) return &empty;
  if (!it->is_object()) {
    *error = std::string("deployment member ") + name + " is not an object";
    return nullptr;
  }
  return &*it;
}

}  // namespace

bool ParseDeploymentConfig(const std::string& json, DeploymentConfig* out, std::string* error) {
  // The last argument turns exceptions off, so a syntax error gives a discarded value, tested
  // next.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    *error = "deployment config is not a JSON object";
    return false;
  }
  // Filling a copy keeps *out unchanged when a later member fails.
  DeploymentConfig c = *out;
  const nlohmann::json* community = Section(root, "community", error);
  const nlohmann::json* packs = Section(root, "contentPacks", error);
  const nlohmann::json* http = Section(root, "http", error);
  const nlohmann::json* learnMore = Section(root, "learnMore", error);
  if (!community || !packs || !http || !learnMore) return false;
  if (!ReadText(*community, "baseUrl", &c.communityBaseUrl, error) ||
      !ReadText(*community, "accessCode", &c.accessCode, error) ||
      !ReadText(*packs, "baseUrl", &c.contentPackBaseUrl, error) ||
      !ReadText(*packs, "gameId", &c.gameId, error) ||
      !ReadText(*packs, "publicApiKey", &c.publicApiKey, error) ||
      !ReadNumber(*http, "connectTimeoutMs", &c.limits.connectTimeoutMs, error) ||
      !ReadNumber(*http, "totalTimeoutMs", &c.limits.totalTimeoutMs, error) ||
      !ReadNumber(*http, "maxBodyBytes", &c.limits.maxBodyBytes, error) ||
      !ReadText(*learnMore, "url", &c.learnMoreUrl, error) ||
      !ReadText(*learnMore, "plUrl", &c.learnMorePlUrl, error))
    return false;
  auto languages = root.find("enabledLanguages");
  if (languages != root.end()) {
    if (!languages->is_array()) {
      *error = "deployment member enabledLanguages is not an array";
      return false;
    }
    // A given list replaces the held one as a whole: a served ["de"] over a shipped ["en","pl"]
    // leaves only "de", and [] leaves none.
    c.enabledLanguages.clear();
    for (const auto& code : *languages) {
      if (!code.is_string()) {
        *error = "deployment member enabledLanguages holds a value that is not a text";
        return false;
      }
      c.enabledLanguages.push_back(code.get<std::string>());
    }
  }
  *out = std::move(c);
  return true;
}

DeploymentConfig ReadDeploymentConfig(const Files& files) {
  DeploymentConfig c;
  std::string text, error;
  if (!files.ReadContent(kDeploymentConfigPath, &text))
    log::Error(std::string("Could not read ") + kDeploymentConfigPath);
  else if (!ParseDeploymentConfig(text, &c, &error))
    log::Error(std::string("Could not read ") + kDeploymentConfigPath + ": " + error);
  // An absent served file is passed over without a log line; one that fails to parse leaves the
  // shipped values in `c`.
  if (files.ReadContent(kServedDeploymentConfigPath, &text) &&
      !ParseDeploymentConfig(text, &c, &error))
    log::Error("Could not read the served deployment values: " + error);
  return c;
}

void WarnIfPlainHttp(const std::string& baseUrl) {
  static const std::string scheme = "http://";
  if (baseUrl.compare(0, scheme.size(), scheme) != 0) return;
  std::string host = baseUrl.substr(scheme.size());
  // The host part ends at the first of these characters, so "user:pw@host:81/x" becomes
  // "user:pw@host:81", and the step below leaves "host:81".
  host = host.substr(0, host.find_first_of("/?#"));
  const size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);  // never log user:password
  std::string name = host;
  // The colons inside an IPv6 literal are not a port separator, so "[::1]:81" is cut after its
  // bracket, while "host:81" is cut at the colon.
  if (!name.empty() && name[0] == '[')
    name = name.substr(0, name.find(']') + 1);
  else
    name = name.substr(0, name.find(':'));
  if (name == "localhost" || name == "[::1]" || name.compare(0, 4, "127.") == 0) return;
  static std::set<std::string> warned;  // once per host and run
  // The key still includes the port, so "host:81" and "host:82" each get their own warning.
  if (!warned.insert(host).second) return;
  log::Warning("Plain HTTP to " + host + ": requests to it are not encrypted");
}

std::string EncodeQueryValue(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: a negative char would index outside `hex`. The two UTF-8 bytes C3
  // A9 become "%C3%A9".
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string Shorten(const std::string& text, size_t maxChars) {
  return text.size() <= maxChars ? text : text.substr(0, maxChars) + "...";
}

}  // namespace hg
