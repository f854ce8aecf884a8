// Reading and checking the server's deployment values.
#include "ServerConfig.h"

#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "TextFile.h"

namespace hg::server {

namespace {

// Expects `json` to be an object already. `value` is set only on success; a missing section, a
// wrong type and an empty text share one message, such as "community.accessCode" must be a
// non-empty text.
bool ReadMember(const nlohmann::json& json, const char* section, const char* name,
                std::string* value, std::string* error) {
  const auto object = json.find(section);
  const std::string where = std::string("\"") + section + "." + name + "\"";
  if (object == json.end() || !object->is_object()) {
    *error = where + " must be a non-empty text";
    return false;
  }
  const auto found = object->find(name);
  if (found == object->end() || !found->is_string() ||
      found->get_ref<const std::string&>().empty()) {
    *error = where + " must be a non-empty text";
    return false;
  }
  *value = found->get<std::string>();
  return true;
}

// An optional text of the app's (an empty base URL means the app's own origin): copied into
// `app` when the config has it.
bool CopyAppMember(const nlohmann::json& json, const char* section, const char* name,
                   nlohmann::json* app, std::string* error) {
  const auto object = json.find(section);
  if (object == json.end()) return true;
  const std::string where = std::string("\"") + section + "." + name + "\"";
  if (!object->is_object()) {
    *error = std::string("\"") + section + "\" must be an object";
    return false;
  }
  const auto found = object->find(name);
  // An absent member leaves `app` alone. The section is created only when a member is written, so
  // the app's JSON has no "learnMore" unless the config names one of its texts.
  if (found == object->end()) return true;
  if (!found->is_string()) {
    *error = where + " must be a text";
    return false;
  }
  (*app)[section][name] = *found;
  return true;
}

// Must run after ReadMember has accepted a member of "community", because the result of find is
// dereferenced unchecked. An absent or empty list is fine; one bad entry refuses the whole config.
bool ReadCodes(const nlohmann::json& json, std::vector<std::string>* codes, std::string* error) {
  const nlohmann::json& community = *json.find("community");  // read before: an object
  const auto found = community.find("acceptedAccessCodes");
  if (found == community.end()) return true;
  const char* const wrong = "\"community.acceptedAccessCodes\" must be a list of non-empty texts";
  if (!found->is_array()) {
    *error = wrong;
    return false;
  }
  for (const nlohmann::json& code : *found) {
    if (!code.is_string() || code.get_ref<const std::string&>().empty()) {
      *error = wrong;
      return false;
    }
    codes->push_back(code.get<std::string>());
  }
  return true;
}

}  // namespace

bool ServerConfig::AcceptsAccessCode(std::string_view code) const {
  // Every code is compared, so the time taken does not tell which one matched.
  bool accepted = ConstantTimeEquals(code, accessCode);
  // `|=` evaluates its right side even after a match, which `||` would skip.
  for (const std::string& other : acceptedAccessCodes) accepted |= ConstantTimeEquals(code, other);
  return accepted;
}

// Everything is gathered in a local `read` and moved out at the end, so a failure leaves `config`
// as it was.
bool ReadServerConfig(const std::string& text, ServerConfig* config, std::string* error) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value
  // instead.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *error = "the config is not a JSON object";
    return false;
  }
  ServerConfig read;
  // The order matters: the first ReadMember proves that "community" is an object, which ReadCodes
  // needs. The chain stops at the first failure, so `error` names that one.
  if (!ReadMember(json, "community", "accessCode", &read.accessCode, error) ||
      !ReadMember(json, "contentPacks", "gameId", &read.gameId, error) ||
      !ReadMember(json, "contentPacks", "publicApiKey", &read.publicApiKey, error) ||
      !ReadCodes(json, &read.acceptedAccessCodes, error)) {
    return false;
  }
  // The gameId is one segment of the pack path.
  if (read.gameId.find('/') != std::string::npos) {
    *error = "\"contentPacks.gameId\" may not contain \"/\"";
    return false;
  }
  // Built member by member rather than copied from `json`, so acceptedAccessCodes and unknown
  // members stay out. The doubled braces make an object; a single pair around a name and a text
  // would make a two-element array.
  nlohmann::json app = {
      {"community", {{"accessCode", read.accessCode}}},
      {"contentPacks", {{"gameId", read.gameId}, {"publicApiKey", read.publicApiKey}}}};
  if (!CopyAppMember(json, "community", "baseUrl", &app, error) ||
      !CopyAppMember(json, "contentPacks", "baseUrl", &app, error) ||
      !CopyAppMember(json, "learnMore", "url", &app, error) ||
      !CopyAppMember(json, "learnMore", "plUrl", &app, error)) {
    return false;
  }
  // dump() throws on invalid UTF-8, but the texts come from the parser, which already refuses it.
  read.appConfigJson = app.dump();
  *config = std::move(read);
  return true;
}

bool LoadServerConfig(const std::string& path, ServerConfig* config, std::string* error) {
  std::string text;
  if (!ReadTextFile(path, &text)) {
    *error = "cannot read the config " + path;
    return false;
  }
  if (!ReadServerConfig(text, config, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace hg::server
