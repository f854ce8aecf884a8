// Device voices without sound: none by default, as on a machine without a speech engine. A test
// may give the backend voices; an utterance then lasts a known time per character of frame time
// (held while paused), and every spoken text is kept, so the narrator's use of a device voice can
// be checked natively.
#pragma once

#include <string>
#include <vector>

#include "platform/Speech.h"

namespace hg {

class HeadlessSpeech : public Speech {
 public:
  std::vector<SpeechVoice> voices;
  float secondsPerCharacter = 0.05f;
  // False: an utterance never reports its end, as a lost end event in a browser.
  bool endsUtterances = true;
  struct Spoken {
    std::string text, voice;
    float volume;
  };
  std::vector<Spoken> spoken;  // every Speak, in order

  std::vector<SpeechVoice> Voices() const override { return voices; }
  int Speak(const std::string& text, const std::string& voice, float volume) override;
  bool IsSpeaking(int utterance) const override { return utterance == current_ && current_; }
  void Pause() override { paused = true; }
  void Resume() override { paused = false; }
  void Cancel() override { current_ = 0; }
  void Tick(float unscaledDelta) override;
  float NextFrameDue() const override {
    return current_ && !paused && endsUtterances ? left_ : kNoFrameDue;
  }
  bool paused = false;

 private:
  int next_ = 1;
  int current_ = 0;
  float left_ = 0;
};

}  // namespace hg
