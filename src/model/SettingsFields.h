// The settings fields in one table, in stored order: the JSON member name, the member of the
// record and, for the fields a game reads, the session's copy. The JSON write and read, the copy
// into the session at the start of a game and the simulator's scenario check all walk this table,
// so a new setting is its declaration in Settings.h plus one row here.
//
// The order of the rows is the order of the members in the stored text "Settings"; that text must
// stay readable by earlier versions, so rows are never reordered or renamed.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "model/Session.h"
#include "model/Settings.h"

namespace hg {

template <class T>
struct SettingsField {
  using Type = T;
  const char* name;
  T Settings::*member;
  T* sessionCopy;  // null when the session does not copy the field
};

template <class T>
constexpr SettingsField<T> Field(const char* name, T Settings::*member, T* sessionCopy) {
  return {name, member, sessionCopy};
}
template <class T>
constexpr SettingsField<T> Field(const char* name, T Settings::*member) {
  return {name, member, nullptr};
}

inline constexpr auto kSettingsFields = std::make_tuple(
    Field("edition", &Settings::edition, &Session::edition),
    Field("playerCount", &Settings::playerCount, &Session::playerCount),
    Field("difficulty", &Settings::difficulty, &Session::difficulty),
    Field("narrationEnabled", &Settings::narrationEnabled, &Session::narrationEnabled),
    Field("narrationVolume", &Settings::narrationVolume, &Session::narrationVolume),
    Field("backgroundAudio", &Settings::backgroundAudio, &Session::backgroundAudio),
    Field("daytimeMusic", &Settings::daytimeMusic, &Session::daytimeMusic),
    Field("backgroundAudioVolume", &Settings::backgroundAudioVolume,
          &Session::backgroundAudioVolume),
    Field("daytimeMusicVolume", &Settings::daytimeMusicVolume, &Session::daytimeMusicVolume),
    Field("gameTimerEnabled", &Settings::gameTimerEnabled, &Session::gameTimerEnabled),
    Field("gameTimer", &Settings::gameTimer, &Session::gameTimer),
    Field("oneMinWarningEnabled", &Settings::oneMinWarningEnabled, &Session::oneMinWarningEnabled),
    Field("thirtySecWarningEnabled", &Settings::thirtySecWarningEnabled,
          &Session::thirtySecWarningEnabled),
    Field("roleTimer", &Settings::roleTimer, &Session::roleTimer),
    Field("speedwordsEnabled", &Settings::speedwordsEnabled, &Session::speedwordsEnabled),
    Field("numberOfWords", &Settings::numberOfWords, &Session::numberOfWords),
    Field("wordChoice", &Settings::wordChoice, &Session::wordChoice),
    Field("colorCodeWordsEnabled", &Settings::colorCodeWordsEnabled,
          &Session::colorCodeWordsEnabled),
    Field("randomWordNotes", &Settings::randomWordNotes, &Session::randomWordNotes),
    Field("randomCongrats", &Settings::randomCongrats, &Session::randomCongrats),
    Field("randomFail", &Settings::randomFail, &Session::randomFail),
    Field("fortuneTellerLetters", &Settings::fortuneTellerLetters, &Session::fortuneTellerLetters),
    Field("lettersAutoIncreaseEnabled", &Settings::lettersAutoIncreaseEnabled,
          &Session::lettersAutoIncreaseEnabled),
    Field("enabledBuiltinLists", &Settings::enabledBuiltinLists, &Session::enabledBuiltinLists),
    Field("enabledCustomLists", &Settings::enabledCustomLists, &Session::enabledCustomLists),
    Field("selectedRoles", &Settings::selectedRoles),
    Field("languageCode", &Settings::languageCode));

// Calls `visit(field)` for every row, in stored order.
template <class Visit>
void ForEachSettingsField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, kSettingsFields);
}

}  // namespace hg
