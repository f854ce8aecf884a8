// Loading of the authored content from JSON files.
#include "model/Content.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/JsonText.h"
#include "platform/Log.h"

namespace hg {

using nlohmann::json;

// A missing file and invalid JSON both give false and are logged here, so callers just skip that
// file. Valid JSON of another shape still gives true, which is why each caller goes on to test for
// an object or an array.
static bool ReadJson(const Files& files, const std::string& path, json* out) {
  std::string text;
  if (!files.ReadContent(path, &text)) {
    log::Error("Content file missing: " + path);
    return false;
  }
  *out = ParseJson(text);
  if (out->is_discarded()) {
    log::Error("Content file is not valid JSON: " + path);
    return false;
  }
  return true;
}

// Gives an empty string when `j` is no object, lacks the key or holds something other than text
// there, so callers can read a record without checking it first.
static std::string Str(const json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

// The card goes into `cards` only, not into the edition's `roles`. The returned pointer stays good
// as `cards` grows, because the vector moves the owning pointers and not the records.
const RoleData* GameContent::AddCard(Edition edition, Role role) {
  auto card = std::make_unique<RoleData>();
  card->edition = edition;
  card->role = role;
  std::string lower = RoleName(role);
  // The cast to unsigned char matters: tolower is undefined for a negative char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  card->localizedDisplayName = "role_" + lower;
  cards.push_back(std::move(card));
  return cards.back().get();
}

std::unique_ptr<GameContent> GameContent::Load(const Files& files) {
  auto content = std::make_unique<GameContent>();
  json cardsJson;
  if (ReadJson(files, "roles/cards.json", &cardsJson) && cardsJson.is_object()) {
    // Stores the card in `cards`, which owns it, and hands back a plain pointer for `roles` or
    // `mayorRoleData`. An unknown role is logged and gives null.
    auto readCard = [&](const json& c, Edition e) -> const RoleData* {
      Role role;
      if (!ParseRole(Str(c, "role"), &role)) {
        log::Error("Unknown role in roles/cards.json: " + Str(c, "role"));
        return nullptr;
      }
      auto card = std::make_unique<RoleData>();
      card->edition = e;
      card->role = role;
      card->localizedDisplayName = Str(c, "name");
      card->portrait = Str(c, "portrait");
      card->background = Str(c, "background");
      content->cards.push_back(std::move(card));
      return content->cards.back().get();
    };
    for (int ei = 0; ei < kEditionCount; ++ei) {
      const Edition e = static_cast<Edition>(ei);
      const char* name = EditionName(e);
      // `contains` is false on anything but an object, so these tests, made in this order, keep
      // the lookups by key from throwing or from adding an empty entry.
      if (cardsJson.contains("editions") && cardsJson["editions"].contains(name) &&
          cardsJson["editions"][name].is_array())
        for (const json& c : cardsJson["editions"][name])
          if (const RoleData* r = readCard(c, e)) content->roles[ei].push_back(r);
      // Without an entry, or with an unknown role, the edition's Mayor card stays null.
      if (cardsJson.contains("mayor") && cardsJson["mayor"].contains(name))
        content->mayorRoleData[ei] = readCard(cardsJson["mayor"][name], e);
    }
  }
  // Presets name their cards by place in `roles`, so they can only be read after the cards.
  // Without cards every preset loads empty.
  json presetsJson;
  if (ReadJson(files, "roles/presets.json", &presetsJson) && presetsJson.is_object()) {
    for (int ei = 0; ei < kEditionCount; ++ei) {
      const char* name = EditionName(static_cast<Edition>(ei));
      if (!presetsJson.contains(name) || !presetsJson[name].is_array()) continue;
      for (const json& p : presetsJson[name]) {
        RolePreset preset;
        // A place outside the edition's cards is dropped: with 10 cards, 9 is taken and 10 is not.
        if (p.is_array())
          for (const json& i : p)
            if (i.is_number_integer() && i.get<int>() >= 0 &&
                i.get<size_t>() < content->roles[ei].size())
              preset.roles.push_back(content->roles[ei][i.get<size_t>()]);
        // Added even when empty, so the later presets keep their places.
        content->presets[ei].push_back(std::move(preset));
      }
    }
  }
  // Read without ReadJson, so a missing or invalid locale index is not logged; it becomes an empty
  // array and no built-in lists load.
  std::string localesText;
  json locales = json::array();
  if (files.ReadContent("strings/locales.json", &localesText)) {
    locales = ParseJson(localesText);
    if (!locales.is_array()) locales = json::array();
  }
  for (const json& l : locales) {
    const std::string code = Str(l, "code");
    if (code.empty()) continue;
    json lists;
    // One locale's bad file leaves out that locale only.
    if (!ReadJson(files, "wordlists/" + code + ".json", &lists) || !lists.is_array()) continue;
    for (const json& l2 : lists) {
      BuiltinListData list;
      list.locale = code;
      list.listName = Str(l2, "listName");
      list.isDefault =
          l2.contains("isDefault") && l2["isDefault"].is_boolean() && l2["isDefault"].get<bool>();
      if (l2.contains("wordLists") && l2["wordLists"].is_array())
        for (const json& w : l2["wordLists"])
          if (w.is_string() && list.wordLists.size() < 4)
            list.wordLists.push_back(w.get<std::string>());
      // `names` is set as soon as the array is there, even an empty one: that list marks its names
      // and has none, while a list without the array leaves MarksNames false.
      if (l2.contains("names") && l2["names"].is_array()) {
        list.names.emplace();
        for (const json& n : l2["names"])
          if (n.is_string()) list.names->push_back(n.get<std::string>());
        // IsName searches by halves, which needs this order.
        std::sort(list.names->begin(), list.names->end());
      }
      content->builtinLists.push_back(std::move(list));
    }
  }
  std::string tokensText, tokensError;
  if (!files.ReadContent(kAnswerTokensPath, &tokensText))
    log::Error(std::string("Content file missing: ") + kAnswerTokensPath);
  else if (!ParseTokenKinds(tokensText, &content->tokenKinds, &tokensError))
    log::Error(std::string("Content file is not usable: ") + kAnswerTokensPath + ": " +
               tokensError);
  return content;
}

// The match is exact, case included. False also comes back for a list without marks, so ask
// MarksNames first to tell the two apart.
bool BuiltinListData::IsName(const std::string& word) const {
  return names && std::binary_search(names->begin(), names->end(), word);
}

}  // namespace hg
