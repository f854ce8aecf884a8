// The device voices as the voice picker lists them: the voices of the selected language, best
// first (quality, then the locale's own region, then name), each name once, and a search that
// matches name or locale whatever the case. Browsers tell no voice's quality, but the names do:
// vendors mark their best voices "Premium", "Enhanced", "Neural" or "Natural", and a speech
// engine's variants of a voice ("+Max"), compact and low-rate voices are the plainer copies.
#pragma once

#include <string>
#include <vector>

#include "platform/Speech.h"

namespace hg {

enum class VoiceQuality { High, Standard, Basic };
VoiceQuality QualityOf(const std::string& voiceName);

struct VoiceEntry {
  SpeechVoice voice;
  VoiceQuality quality = VoiceQuality::Standard;
  bool ownRegion = false;  // the locale's own tag ("en-GB" for en-GB), not only its language
  std::string searchText;  // name, a line feed and locale, case-folded
  std::string sortKey;     // the same with the Latin letters' marks dropped
};

// The voices for `localeCode` in the picker's order (see VoicesForLocale for which match).
std::vector<VoiceEntry> PickerVoices(const std::vector<SpeechVoice>& voices,
                                     const std::string& localeCode);
// The positions in `entries` of the voices whose name or locale contains `query` (white space at
// either end ignored, case folded); every position for an empty query.
std::vector<size_t> FilterVoices(const std::vector<VoiceEntry>& entries, const std::string& query);

}  // namespace hg
