// Choosing a locale's device voices.
#include "platform/Speech.h"

#include <cctype>

namespace hg {

// Picks the device voices that fit a locale: exact tag matches first, then other voices of the
// same language, each group in the order given. Tags are compared in lower case with '-' for '_',
// so "en_US" equals "en-US".
static std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : s)
    if (c == '_') c = '-';
  return s;
}

static std::string Language(const std::string& tag) {
  // Without a '-' find gives npos, and substr returns the whole tag.
  return tag.substr(0, tag.find('-'));
}

std::vector<SpeechVoice> VoicesForLocale(const std::vector<SpeechVoice>& voices,
                                         const std::string& localeCode) {
  const std::string code = Lower(localeCode);
  std::vector<SpeechVoice> same, language;
  for (const SpeechVoice& v : voices) {
    const std::string lang = Lower(v.lang);
    if (lang == code)
      same.push_back(v);
    else if (Language(lang) == Language(code))
      language.push_back(v);
  }
  same.insert(same.end(), language.begin(), language.end());
  return same;
}

}  // namespace hg
