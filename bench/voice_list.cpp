// The voice picker on a phone whose speech engine lists 13,362 voices (835 of them English, as
// speech-dispatcher with every espeak-ng language and variant does): ordering the language's
// voices (done when the picker opens or the device's list changes) and one search (done per
// typed character).
#include <benchmark/benchmark.h>

#include "settings/VoiceList.h"

namespace hg {
namespace {

std::vector<SpeechVoice> DeviceVoices() {
  static const char* kLangs[] = {"de-DE", "fr-FR", "es-ES", "it-IT", "pl-PL", "nl-NL", "sv-SE",
                                 "cs-CZ", "fi-FI", "tr-TR", "hi-IN", "ja-JP", "pt-BR", "ru-RU"};
  static const char* kVariants[] = {"", "+Max", "+Annie", "+Klatt", " (Premium)", "+Edward"};
  std::vector<SpeechVoice> voices;
  for (int i = 0; voices.size() < 13362; ++i) {
    const bool english = i % 16 == 0;
    const std::string lang = english ? (i % 32 ? "en-GB" : "en-US") : kLangs[i % 14];
    voices.push_back({"Voice " + lang + " " + std::to_string(i) + kVariants[i % 6], lang});
  }
  return voices;
}

void BM_OrderTheLanguagesVoices(benchmark::State& state) {
  const std::vector<SpeechVoice> voices = DeviceVoices();
  size_t n = 0;
  for (auto _ : state) {
    const auto entries = PickerVoices(voices, "en-GB");
    n = entries.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["voices"] = static_cast<double>(n);
}
BENCHMARK(BM_OrderTheLanguagesVoices)->Unit(benchmark::kMillisecond);

void BM_SearchOneCharacterMore(benchmark::State& state) {
  const auto entries = PickerVoices(DeviceVoices(), "en-GB");
  for (auto _ : state) {
    auto found = FilterVoices(entries, "voice en-gb 12");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_SearchOneCharacterMore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hg
