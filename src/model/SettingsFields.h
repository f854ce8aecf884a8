// The settings fields in one table, in stored order: the JSON member name, the member of the record
// (a game option, model/GameOptions.h, or a field of the settings alone) and, for a number, its
// range with what a setter makes of a value outside it. The JSON write and read, the setters, the
// Usable* fallbacks and the simulator's scenario check all walk or look up this table, so a new
// setting is its declaration plus one row here.
//
// The order of the rows is the order of the members in the stored text "Settings"; that text must
// stay readable by earlier versions, so rows are never reordered or renamed. Reading a stored text
// keeps a value outside its range as stored: only setters and Usable* apply the range.
//
// A row marked `storedWhenSet` is written only when it differs from its type's empty value (false,
// an empty list), which is also its default: a record that never used it stores the same text as
// before the row existed.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/GameOptions.h"
#include "model/Settings.h"

namespace hg {

// What a setter makes of a value outside a field's range.
enum class OutOfRange {
  None,         // the field has no fixed range
  Clamp,        // the nearer end
  Wrap,         // past the top the bottom, below the bottom the top
  WrapPastMax,  // past the top the bottom; below the bottom it is kept
  Default,      // the field's default
};

struct FieldRange {
  int min = 0, max = 0;
  OutOfRange rule = OutOfRange::None;

  constexpr bool Contains(int value) const { return value >= min && value <= max; }
  // `value` brought into the range by the rule; `fallback` is the field's default.
  constexpr int Fit(int value, int fallback) const {
    switch (rule) {
      case OutOfRange::Clamp:
        return value < min ? min : value > max ? max : value;
      case OutOfRange::Wrap:
        return value > max ? min : value < min ? max : value;
      case OutOfRange::WrapPastMax:
        return value > max ? min : value;
      case OutOfRange::Default:
        return Contains(value) ? value : fallback;
      case OutOfRange::None:
        break;
    }
    return value;
  }
};

template <class Owner, class T>
struct SettingsField {
  using Type = T;
  const char* name;
  T Owner::*member;
  FieldRange range = {};
  bool storedWhenSet = false;
};
template <class Owner, class T>
SettingsField(const char*, T Owner::*) -> SettingsField<Owner, T>;
template <class Owner, class T>
SettingsField(const char*, T Owner::*, FieldRange) -> SettingsField<Owner, T>;
template <class Owner, class T>
SettingsField(const char*, T Owner::*, FieldRange, bool) -> SettingsField<Owner, T>;

inline constexpr auto kSettingsFields = std::make_tuple(
    SettingsField{"edition", &GameOptions::edition, {0, kEditionCount - 1, OutOfRange::Default}},
    // The range depends on the edition: PlayerCountLimits (model/Settings.h).
    SettingsField{"playerCount", &GameOptions::playerCount},
    SettingsField{
        "difficulty", &GameOptions::difficulty, {0, kDifficultyCount - 1, OutOfRange::Default}},
    SettingsField{"narrationEnabled", &GameOptions::narrationEnabled},
    SettingsField{"narrationVolume", &GameOptions::narrationVolume, {1, 10, OutOfRange::Clamp}},
    // 0 is off, 1 to 12 a background track.
    SettingsField{
        "backgroundAudio", &GameOptions::backgroundAudio, {0, 12, OutOfRange::WrapPastMax}},
    SettingsField{"daytimeMusic", &GameOptions::daytimeMusic, {0, 1, OutOfRange::WrapPastMax}},
    SettingsField{
        "backgroundAudioVolume", &GameOptions::backgroundAudioVolume, {1, 10, OutOfRange::Clamp}},
    SettingsField{
        "daytimeMusicVolume", &GameOptions::daytimeMusicVolume, {1, 10, OutOfRange::Clamp}},
    SettingsField{"gameTimerEnabled", &GameOptions::gameTimerEnabled},
    SettingsField{"gameTimer", &GameOptions::gameTimer, {1, 10, OutOfRange::Clamp}},
    SettingsField{"oneMinWarningEnabled", &GameOptions::oneMinWarningEnabled},
    SettingsField{"thirtySecWarningEnabled", &GameOptions::thirtySecWarningEnabled},
    SettingsField{"roleTimer", &GameOptions::roleTimer, {1, 30, OutOfRange::Clamp}},
    SettingsField{"speedwordsEnabled", &GameOptions::speedwordsEnabled},
    // 0 is automatic, 1 to 5 the candidates offered.
    SettingsField{"numberOfWords", &GameOptions::numberOfWords, {0, 5, OutOfRange::Wrap}},
    SettingsField{"wordChoice", &GameOptions::wordChoice, {0, 2, OutOfRange::Clamp}},
    SettingsField{"colorCodeWordsEnabled", &GameOptions::colorCodeWordsEnabled},
    SettingsField{"randomWordNotes", &GameOptions::randomWordNotes, {0, 100, OutOfRange::Clamp}},
    SettingsField{"randomCongrats", &GameOptions::randomCongrats, {0, 100, OutOfRange::Clamp}},
    SettingsField{"randomFail", &GameOptions::randomFail, {0, 100, OutOfRange::Clamp}},
    SettingsField{
        "fortuneTellerLetters", &GameOptions::fortuneTellerLetters, {1, 10, OutOfRange::Clamp}},
    SettingsField{"lettersAutoIncreaseEnabled", &GameOptions::lettersAutoIncreaseEnabled},
    SettingsField{"enabledBuiltinLists", &GameOptions::enabledBuiltinLists},
    SettingsField{"enabledCustomLists", &GameOptions::enabledCustomLists},
    SettingsField{"selectedRoles", &Settings::selectedRoles},
    SettingsField{"languageCode", &Settings::languageCode},
    SettingsField{"narratorVoice", &GameOptions::narratorVoice},
    SettingsField{"dealRoles", &GameOptions::dealRoles, {}, true},
    // The names of the table's players by seat, remembered between games.
    SettingsField{"playerNames", &Settings::playerNames, {}, true},
    SettingsField{"answerTokens", &GameOptions::answerTokens, {}, true},
    // By the kind's key; each count 0 (no limit) to kMaxTokenCount (model/AnswerTokens.h).
    SettingsField{"answerTokenCounts", &GameOptions::answerTokenCounts, {}, true});

// Calls `visit(field)` for every row, in stored order.
template <class Visit>
void ForEachSettingsField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, kSettingsFields);
}

// The range of the game option `member`, from its row.
template <auto member>
consteval FieldRange RangeOf() {
  FieldRange range;
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              if constexpr (std::is_same_v<decltype(field.member), decltype(member)>)
                if (field.member == member) range = field.range;
            }(),
            ...);
      },
      kSettingsFields);
  return range;
}

// The defaults of the game options, for the fallbacks.
const GameOptions& DefaultOptions();

// `value` for the number option `member` as its setter stores it.
template <auto member>
int FitToRange(int value) {
  constexpr FieldRange range = RangeOf<member>();
  static_assert(range.rule != OutOfRange::None, "the option has no range in the field table");
  return range.Fit(value, static_cast<int>(DefaultOptions().*member));
}

// `value` when it is in the range of the option `member`, its default otherwise.
template <auto member>
int UsableValue(int value) {
  constexpr FieldRange range = RangeOf<member>();
  static_assert(range.rule != OutOfRange::None, "the option has no range in the field table");
  return range.Contains(value) ? value : static_cast<int>(DefaultOptions().*member);
}

}  // namespace hg
