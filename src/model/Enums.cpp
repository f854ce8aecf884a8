// Names of the enumeration values, as they appear in logs, content and scenarios.
#include "model/Enums.h"

#include "model/RoleTable.h"

namespace hg {

// The names in these arrays stand in the order of the enumeration values, since the value is the
// index both when naming and when parsing. Content loading also looks up editions in its JSON by
// these names, so a changed spelling must change there too.
static const char* kEditionNames[kEditionCount] = {"Classic", "Base", "Deluxe", "Pellacorn"};
static const char* kDifficultyNames[kDifficultyCount] = {"Easy", "Medium", "Hard", "Ridiculous"};
static const char* kWordChoiceNames[3] = {"AllWords", "NoProperNouns", "OnlyProperNouns"};

// The roles' names by value, from their rows of the role table.
static constexpr auto kRoleNames = ByRole([](const RoleFacts& r) { return r.name; });

// A value outside the enumeration gives an empty string, not null, so the result can always be
// joined to text.
const char* RoleName(Role role) {
  const int i = static_cast<int>(role);
  return i >= 0 && i < kRoleCount ? kRoleNames[static_cast<size_t>(i)] : "";
}
const char* EditionName(Edition edition) {
  const int i = static_cast<int>(edition);
  return i >= 0 && i < kEditionCount ? kEditionNames[i] : "";
}
const char* DifficultyName(Difficulty difficulty) {
  const int i = static_cast<int>(difficulty);
  return i >= 0 && i < kDifficultyCount ? kDifficultyNames[i] : "";
}
const char* WordChoiceName(WordChoice choice) {
  const int i = static_cast<int>(choice);
  return i >= 0 && i < 3 ? kWordChoiceNames[i] : "";
}

// N comes from the array itself, so the loop cannot run past it. The match is exact, case
// included, and `out` stays untouched when nothing matches.
template <class E, int N>
static bool ParseName(const char* const (&names)[N], const std::string& name, E* out) {
  for (int i = 0; i < N; ++i)
    if (name == names[i]) {
      *out = static_cast<E>(i);
      return true;
    }
  return false;
}

// Searches the names RoleName returns, so the two are inverses for every role with a name of its
// own.
bool ParseRole(const std::string& name, Role* out) {
  for (int i = 0; i < kRoleCount; ++i)
    if (name == kRoleNames[static_cast<size_t>(i)]) {
      *out = static_cast<Role>(i);
      return true;
    }
  return false;
}
bool ParseEdition(const std::string& name, Edition* out) {
  return ParseName(kEditionNames, name, out);
}
bool ParseDifficulty(const std::string& name, Difficulty* out) {
  return ParseName(kDifficultyNames, name, out);
}

}  // namespace hg
