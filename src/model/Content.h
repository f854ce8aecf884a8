// Authored, read-only content records: role cards, presets, card descriptions, built-in word
// lists and the kinds of answer token, loaded once from content/ (roles/cards.json,
// roles/presets.json, wordlists/<code>.json, config/answer-tokens.json).
// Role cards are compared by identity: every physical card is one RoleData object that lives as
// long as the content.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/AnswerTokens.h"
#include "model/Enums.h"
#include "platform/Files.h"

namespace hg {

struct RoleData {
  Edition edition = Edition::Base;
  Role role = Role::MaleVillager;
  std::string localizedDisplayName;  // string-table key of the shown name
  std::string portrait;              // image path under content/
  std::string background;
};

struct RolePreset {
  std::vector<const RoleData*> roles;
  int PlayerCount() const { return static_cast<int>(roles.size()); }
};

struct CardData {
  std::string description;
  const RoleData* roleData = nullptr;
  std::string state;
};

struct BuiltinListData {
  std::string locale;  // locale code, such as "en"
  std::string listName;
  std::vector<std::string> wordLists;  // at most four: Easy, Medium, Hard, Ridiculous
  bool isDefault = false;
  // The words of the list that are names (people, places, brands). Built-in words are written
  // as their language writes them (German capitalises every noun), so the first letter cannot
  // tell a name; the list says it. A list without marks (one made at run time, such as the
  // simulator's) is read by the first-letter rule of custom lists instead.
  std::optional<std::vector<std::string>> names{};  // sorted
  bool MarksNames() const { return names.has_value(); }
  bool IsName(const std::string& word) const;
};

struct GameContent {
  std::array<std::vector<const RoleData*>, kEditionCount> roles;  // per edition, card order
  std::array<const RoleData*, kEditionCount> mayorRoleData{};
  std::array<std::vector<RolePreset>, kEditionCount> presets;
  std::vector<CardData> cardDescriptions;
  std::vector<BuiltinListData> builtinLists;     // every locale
  std::vector<TokenKind> tokenKinds;             // the Mayor's kinds of answer token
  std::vector<std::unique_ptr<RoleData>> cards;  // owns every record

  // Reads everything through `files`; problems are logged and the rest loads.
  static std::unique_ptr<GameContent> Load(const Files& files);
  // A card made at run time (tests, the simulator): owned by this content.
  const RoleData* AddCard(Edition edition, Role role);
};

}  // namespace hg
