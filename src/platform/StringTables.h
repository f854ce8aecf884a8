// Reading the shipped localization content: the locale list (content/strings/locales.json) and a
// locale's string table (content/strings/<code>.json). Shared by every backend's localization.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Localization.h"

namespace hg {

// The shipped locales in file order; English alone (and an error line) when none can be read.
std::vector<Locale> ReadLocales(const Files* files);
// Fills `table` with the locale's messages, and the spoken variants of
// strings/<code>.speech.json under their key + Localization::kSpokenSuffix; false (and an error
// line) when the messages cannot be read.
bool ReadStringTable(const Files* files, const std::string& code,
                     std::map<std::string, std::string>* table);
// The shipped locale for a browser's language tag ("de-AT", "pt", "pt-br"), or "" when none
// fits: the same tag (case aside), else its language alone, else a locale of that language
// ("pt-PT" is better served by "pt-BR" than by the default).
std::string MatchLocale(const std::vector<Locale>& locales, const std::string& languageTag);

}  // namespace hg
