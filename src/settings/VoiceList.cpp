// Ordering and searching the device voices for the picker.
#include "settings/VoiceList.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "model/Unicode.h"

namespace hg {

namespace {

// The words of a name in lower case, digits apart: "Ava (Premium)" -> "ava", "premium";
// "en-US-Neural2-A" -> "en", "us", "neural", "a".
std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words(1);
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) || u >= 0x80) {
      words.back() += static_cast<char>(std::tolower(u));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

std::string NormalTag(std::string tag) {
  for (char& c : tag)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tag;
}

// The letters of Latin-1 and Latin Extended-A without their marks ("é" -> "e", "ł" -> "l"), so
// that names sort as a reader expects rather than by their bytes (which puts "Émile" after "Zoé");
// '.' marks a sign that stays as it is.
constexpr const char kLatinBase[] =
    "aaaaaaaceeeeiiiidnooooo.ouuuuy.saaaaaaaceeeeiiiidnooooo.ouuuuy.y"
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

std::string SortKey(const std::string& folded) {
  std::string key;
  for (const std::string& cp : SplitCodePoints(folded)) {
    const char32_t c = FirstCodePoint(cp);
    const char base = c >= 0xC0 && c <= 0x17F ? kLatinBase[c - 0xC0] : '.';
    if (base != '.')
      key += base;
    else
      key += cp;
  }
  return key;
}

}  // namespace

VoiceQuality QualityOf(const std::string& voiceName) {
  static const std::set<std::string> high{"premium", "enhanced", "neural",
                                          "natural", "wavenet",  "studio"};
  static const std::set<std::string> basic{"compact", "low"};
  if (voiceName.find('+') != std::string::npos) return VoiceQuality::Basic;
  VoiceQuality quality = VoiceQuality::Standard;
  for (const std::string& w : Words(voiceName)) {
    if (high.count(w)) return VoiceQuality::High;
    if (basic.count(w)) quality = VoiceQuality::Basic;
  }
  return quality;
}

std::vector<VoiceEntry> PickerVoices(const std::vector<SpeechVoice>& voices,
                                     const std::string& localeCode) {
  const std::string own = NormalTag(localeCode);
  std::vector<VoiceEntry> entries;
  std::set<std::string> names;
  // A device may list one name twice; the settings keep only the name, so the first one counts
  // (the locale's own region's, as VoicesForLocale lists those first).
  for (const SpeechVoice& v : VoicesForLocale(voices, localeCode)) {
    if (!names.insert(v.name).second) continue;
    const std::string folded = FoldCase(v.name + "\n" + v.lang);
    entries.push_back({v, QualityOf(v.name), NormalTag(v.lang) == own, folded, SortKey(folded)});
  }
  std::sort(entries.begin(), entries.end(), [](const VoiceEntry& a, const VoiceEntry& b) {
    if (a.quality != b.quality) return a.quality < b.quality;
    if (a.ownRegion != b.ownRegion) return a.ownRegion;
    if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
    if (a.searchText != b.searchText) return a.searchText < b.searchText;
    return a.voice.name < b.voice.name;
  });
  return entries;
}

std::vector<size_t> FilterVoices(const std::vector<VoiceEntry>& entries, const std::string& query) {
  const std::string folded = FoldCase(TrimWhiteSpace(query));
  std::vector<size_t> found;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Name and locale are matched apart: a query never runs from one into the other.
    const std::string& text = entries[i].searchText;
    const size_t cut = text.find('\n');
    const size_t inName = text.substr(0, cut).find(folded);
    const size_t inLang = text.find(folded, cut + 1);
    if (inName != std::string::npos || inLang != std::string::npos) found.push_back(i);
  }
  return found;
}

}  // namespace hg
