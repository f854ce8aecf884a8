// Reading and checking the server's deployment values.
#include "ServerConfig.h"

#include <nlohmann/json.hpp>

#include "TextFile.h"

namespace hg::server {

namespace {

// Turns the config text into a ServerConfig in three layers: LoadServerConfig reads the file,
// ReadServerConfig parses it and this helper fetches one non-empty string from a named section.
// The first failure ends the work and its message goes up through error, with the path put in
// front on the way out. The caller's config is written only after every check has passed.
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

}  // namespace

bool ReadServerConfig(const std::string& text, ServerConfig* config, std::string* error) {
  // The false turns off exceptions: a syntax error comes back as a discarded value, tested next.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *error = "the config is not a JSON object";
    return false;
  }
  // Filled aside, so that a failure at the second or third member leaves *config as it was.
  ServerConfig read;
  if (!ReadMember(json, "community", "accessCode", &read.accessCode, error) ||
      !ReadMember(json, "contentPacks", "gameId", &read.gameId, error) ||
      !ReadMember(json, "contentPacks", "publicApiKey", &read.publicApiKey, error)) {
    return false;
  }
  // The gameId is one segment of the pack path.
  if (read.gameId.find('/') != std::string::npos) {
    *error = "\"contentPacks.gameId\" may not contain \"/\"";
    return false;
  }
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
