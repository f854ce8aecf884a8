// Utterances handed to the page; voices and ends reported back.
#include "backends/web/WebSpeech.h"

#include <nlohmann/json.hpp>

#include "backends/web/WebBridge.h"

namespace hg {

// Numbers each utterance and keeps the latest number in current_, where 0 means that nothing is
// speaking. Pause and Resume reach the page only while an utterance is current; Cancel and a
// matching end report clear it.
int WebSpeech::Speak(const std::string& text, const std::string& voice, float volume) {
  current_ = next_++;
  js_speech_speak(current_, text.c_str(), voice.c_str(), volume, rate);
  return current_;
}

void WebSpeech::Pause() {
  if (current_) js_speech_pause();
}

void WebSpeech::Resume() {
  if (current_) js_speech_resume();
}

void WebSpeech::Cancel() {
  current_ = 0;
  js_speech_cancel();
}

void WebSpeech::OnVoices(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // Text that does not parse gives a discarded value, not an exception, and stops here with the
  // old voices kept.
  if (!j.is_array()) return;
  std::vector<SpeechVoice> voices;
  for (const auto& v : j) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string()) continue;
    voices.push_back({v[0].get<std::string>(), v[1].get<std::string>()});
  }
  voices_ = std::move(voices);
  onVoicesChanged.Raise();
}

void WebSpeech::OnEnded(int utterance) {
  // If 2 has replaced 1, a late end of 1 changes nothing.
  if (utterance == current_) current_ = 0;
}

}  // namespace hg
