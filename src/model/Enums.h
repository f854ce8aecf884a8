// The game's vocabulary: roles, editions, difficulties and the proper-noun rule. The numeric values
// are part of the stored settings and must never be renumbered.
#pragma once

#include <string>

namespace hg {

enum class Role {
  Mayor = 0,
  Doppelganger = 1,
  Seer = 2,
  FortuneTeller = 3,
  Apprentice = 4,
  Beholder = 5,
  Mason = 6,
  Thing = 7,
  Werewolf = 8,
  Minion = 9,
  MaleVillager = 10,
  FemaleVillager = 11,
};
constexpr int kRoleCount = 12;

enum class Edition { Classic = 0, Base = 1, Deluxe = 2, Pellacorn = 3 };
constexpr int kEditionCount = 4;

enum class Difficulty { Easy = 0, Medium = 1, Hard = 2, Ridiculous = 3 };
constexpr int kDifficultyCount = 4;
constexpr Difficulty kDifficulties[kDifficultyCount] = {Difficulty::Easy, Difficulty::Medium,
                                                        Difficulty::Hard, Difficulty::Ridiculous};

enum class WordChoice { AllWords = 0, NoProperNouns = 1, OnlyProperNouns = 2 };

const char* RoleName(Role role);
const char* EditionName(Edition edition);
const char* DifficultyName(Difficulty difficulty);
const char* WordChoiceName(WordChoice choice);
// Parse an enumeration name; false when it is not one.
bool ParseRole(const std::string& name, Role* out);
bool ParseEdition(const std::string& name, Edition* out);
bool ParseDifficulty(const std::string& name, Difficulty* out);

// The stored settings keep a value outside these enumerations as it was stored (a hand-edited
// store, a later version); every use reads it through these, which fall back to the defaults of
// the field table (model/SettingsFields.h), so that nothing indexes out of range.
Difficulty UsableDifficulty(Difficulty d);
Edition UsableEdition(Edition e);
inline int Index(Difficulty d) {
  return static_cast<int>(UsableDifficulty(d));
}
inline int Index(Edition e) {
  return static_cast<int>(UsableEdition(e));
}

}  // namespace hg
