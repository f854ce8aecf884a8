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
  T Session::*sessionCopy = nullptr;  // null when the session does not copy the field
};
template <class T>
SettingsField(const char*, T Settings::*, T Session::*) -> SettingsField<T>;
template <class T>
SettingsField(const char*, T Settings::*) -> SettingsField<T>;

inline constexpr auto kSettingsFields = std::make_tuple(
    SettingsField{"edition", &Settings::edition, &Session::edition},
    SettingsField{"playerCount", &Settings::playerCount, &Session::playerCount},
    SettingsField{"difficulty", &Settings::difficulty, &Session::difficulty},
    SettingsField{"narrationEnabled", &Settings::narrationEnabled, &Session::narrationEnabled},
    SettingsField{"narrationVolume", &Settings::narrationVolume, &Session::narrationVolume},
    SettingsField{"backgroundAudio", &Settings::backgroundAudio, &Session::backgroundAudio},
    SettingsField{"daytimeMusic", &Settings::daytimeMusic, &Session::daytimeMusic},
    SettingsField{"backgroundAudioVolume", &Settings::backgroundAudioVolume,
                  &Session::backgroundAudioVolume},
    SettingsField{"daytimeMusicVolume", &Settings::daytimeMusicVolume,
                  &Session::daytimeMusicVolume},
    SettingsField{"gameTimerEnabled", &Settings::gameTimerEnabled, &Session::gameTimerEnabled},
    SettingsField{"gameTimer", &Settings::gameTimer, &Session::gameTimer},
    SettingsField{"oneMinWarningEnabled", &Settings::oneMinWarningEnabled,
                  &Session::oneMinWarningEnabled},
    SettingsField{"thirtySecWarningEnabled", &Settings::thirtySecWarningEnabled,
                  &Session::thirtySecWarningEnabled},
    SettingsField{"roleTimer", &Settings::roleTimer, &Session::roleTimer},
    SettingsField{"speedwordsEnabled", &Settings::speedwordsEnabled, &Session::speedwordsEnabled},
    SettingsField{"numberOfWords", &Settings::numberOfWords, &Session::numberOfWords},
    SettingsField{"wordChoice", &Settings::wordChoice, &Session::wordChoice},
    SettingsField{"colorCodeWordsEnabled", &Settings::colorCodeWordsEnabled,
                  &Session::colorCodeWordsEnabled},
    SettingsField{"randomWordNotes", &Settings::randomWordNotes, &Session::randomWordNotes},
    SettingsField{"randomCongrats", &Settings::randomCongrats, &Session::randomCongrats},
    SettingsField{"randomFail", &Settings::randomFail, &Session::randomFail},
    SettingsField{"fortuneTellerLetters", &Settings::fortuneTellerLetters,
                  &Session::fortuneTellerLetters},
    SettingsField{"lettersAutoIncreaseEnabled", &Settings::lettersAutoIncreaseEnabled,
                  &Session::lettersAutoIncreaseEnabled},
    SettingsField{"enabledBuiltinLists", &Settings::enabledBuiltinLists,
                  &Session::enabledBuiltinLists},
    SettingsField{"enabledCustomLists", &Settings::enabledCustomLists,
                  &Session::enabledCustomLists},
    SettingsField{"selectedRoles", &Settings::selectedRoles},
    SettingsField{"languageCode", &Settings::languageCode});

// Calls `visit(field)` for every row, in stored order.
template <class Visit>
void ForEachSettingsField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, kSettingsFields);
}

}  // namespace hg
