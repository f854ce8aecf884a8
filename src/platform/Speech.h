// The device's own voices (text to speech): a list of voices and one utterance at a time. The
// narrator may speak with one of them instead of the recorded pack. A backend without voices
// (native, headless by default) lists none.
#pragma once

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/FrameDue.h"

namespace hg {

struct SpeechVoice {
  std::string name;  // shown to the user and stored in the settings
  std::string lang;  // BCP 47 tag, such as "en-US"
};

class Speech {
 public:
  virtual ~Speech() = default;
  // The voices known so far; a browser finds its voices after the start (onVoicesChanged).
  virtual std::vector<SpeechVoice> Voices() const = 0;
  Event<> onVoicesChanged;
  // Speaks `text` with the voice of that name at `volume` (0..1), cutting off any utterance still
  // going; the number names the utterance for IsSpeaking.
  virtual int Speak(const std::string& text, const std::string& voice, float volume) = 0;
  // True from Speak until the utterance has ended, failed or was cancelled (also while paused).
  virtual bool IsSpeaking(int utterance) const = 0;
  virtual void Pause() = 0;   // holds the utterance
  virtual void Resume() = 0;  // goes on with it
  virtual void Cancel() = 0;
  virtual void Tick(float /*unscaledDelta*/) {}
  // Seconds of Tick time until an utterance timed on the frame clock ends (a device's own voice
  // says so itself, and needs no frame for it).
  virtual float NextFrameDue() const { return kNoFrameDue; }
};

// The voices whose language is that of `localeCode` ("pt-BR" takes "pt-BR" and "pt-PT" voices,
// best first: the same tag, then the language alone), in the order the device lists them.
std::vector<SpeechVoice> VoicesForLocale(const std::vector<SpeechVoice>& voices,
                                         const std::string& localeCode);

}  // namespace hg
