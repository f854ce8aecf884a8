// Device voices in the browser (speechSynthesis): the page lists the voices whenever the browser
// reports them, speaks one utterance at a time and reports its end. Pause and resume are the
// page's: it cuts the utterance at a sentence and starts that sentence again on resume, because
// speechSynthesis.pause() is ignored or loses the end event on several platforms.
#pragma once

#include "platform/Speech.h"

namespace hg {

class WebSpeech : public Speech {
 public:
  std::vector<SpeechVoice> Voices() const override { return voices_; }
  int Speak(const std::string& text, const std::string& voice, float volume) override;
  bool IsSpeaking(int utterance) const override { return utterance != 0 && utterance == current_; }
  void Pause() override;
  void Resume() override;
  void Cancel() override;
  double rate = 1;  // speaking rate: the test time scale

  // From the page.
  void OnVoices(const std::string& json);
  void OnEnded(int utterance);

 private:
  std::vector<SpeechVoice> voices_;
  int next_ = 1;
  int current_ = 0;
};

}  // namespace hg
