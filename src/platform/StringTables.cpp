// Locale list and string tables from content files.
#include "platform/StringTables.h"

#include <nlohmann/json.hpp>

#include "platform/JsonText.h"
#include "platform/Log.h"

namespace hg {

using nlohmann::json;

// Turns JSON content files into the locale list and the key-to-text tables, and picks a locale for
// a language tag. Entries of the wrong type are skipped one by one, so a bad entry doesn't cost
// the rest of the file. The functions keep no state: callers hold the locale list and pass it to
// MatchLocale, whose result is a code that ReadStringTable can load.
std::vector<Locale> ReadLocales(const Files* files) {
  std::vector<Locale> locales;
  std::string text;
  if (files && files->ReadContent("strings/locales.json", &text)) {
    const json j = ParseJson(text);
    if (j.is_array())
      for (const json& l : j)
        if (l.is_object() && l.contains("code") && l["code"].is_string())
          locales.push_back(
              {l["code"].get<std::string>(),
               l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>() : ""});
  }
  // Reached for a missing file, unusable JSON or a list without a valid code, so the result is
  // never empty.
  if (locales.empty()) {
    log::Error("No locales in strings/locales.json; starting in English");
    locales.push_back({"en", "English"});
  }
  return locales;
}

bool ReadStringTable(const Files* files, const std::string& code,
                     std::map<std::string, std::string>* table) {
  // Cleared first, so a failed load leaves an empty table and not the previous locale's texts.
  table->clear();
  std::string text;
  if (!files || !files->ReadContent("strings/" + code + ".json", &text)) {
    log::Error("String table not found for locale " + code);
    return false;
  }
  const json j = ParseJson(text);
  if (!j.is_object()) {
    log::Error("String table of locale " + code + " is not a JSON object");
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.value().is_string()) (*table)[it.key()] = it.value().get<std::string>();
  // The spoken variants, where a caption reads differently from what a voice should say.
  if (files->ReadContent("strings/" + code + ".speech.json", &text)) {
    // Parsed without exceptions: malformed text gives a discarded value, which is not an object,
    // so the spoken variants are skipped and the load still succeeds.
    const json spoken = json::parse(text, nullptr, false);
    if (spoken.is_object()) {
      for (auto it = spoken.begin(); it != spoken.end(); ++it)
        if (it.value().is_string())
          (*table)[it.key() + Localization::kSpokenSuffix] = it.value().get<std::string>();
    }
  }
  return true;
}

namespace {

// Changes ASCII letters only, so the result doesn't depend on the process locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "pt-BR" and "pt_BR" both give "pt"; a tag without a separator is taken whole.
std::string LanguageOf(const std::string& tag) {
  return Lower(tag.substr(0, tag.find_first_of("-_")));
}

}  // namespace

// Makes a full pass for each kind of match, so a better match late in the list beats a weaker one
// before it: with "pt-BR" listed ahead of "pt", the tag "pt" still gets "pt". The code is returned
// as the list spells it.
std::string MatchLocale(const std::vector<Locale>& locales, const std::string& languageTag) {
  std::string tag = Lower(languageTag);
  for (char& c : tag)
    if (c == '_') c = '-';
  const std::string language = LanguageOf(tag);
  if (language.empty()) return "";
  for (const Locale& l : locales)
    if (Lower(l.code) == tag) return l.code;
  for (const Locale& l : locales)
    if (Lower(l.code) == language) return l.code;
  for (const Locale& l : locales)
    if (LanguageOf(l.code) == language) return l.code;
  return "";
}

}  // namespace hg
