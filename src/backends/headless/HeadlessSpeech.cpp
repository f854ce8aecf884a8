// Utterances on the frame clock.
#include "backends/headless/HeadlessSpeech.h"

namespace hg {

// Tracks one utterance at a time: Speak replaces the current one and sets its duration, 20 bytes
// of text lasting 1 second by default, and Tick counts it down.
int HeadlessSpeech::Speak(const std::string& text, const std::string& voice, float volume) {
  spoken.push_back({text, voice, volume});
  current_ = next_++;
  left_ = secondsPerCharacter * static_cast<float>(text.size());
  paused = false;
  return current_;
}

void HeadlessSpeech::Tick(float unscaledDelta) {
  if (!current_ || paused || !endsUtterances) return;
  left_ -= unscaledDelta;
  if (left_ <= 0) current_ = 0;
}

}  // namespace hg
