// The one player of narration, used by the menu root and the game root alike: Play(key) loads the
// recording voice + "_" + key of the selected locale, plays it on the player's own source and
// finishes when it has ended. A recording that has not loaded after clipLoadTimeLimit seconds of
// unpaused frame time counts as missing, so a stalled download never holds a script for ever; a
// missing recording is waited out for its caption's reading time, so the line can still be read.
// With a device voice chosen (deviceVoice, present among speech's voices) Play speaks the key's
// speech text instead, at the source's volume, and finishes with the utterance's end, or at the
// latest after a time that follows from the text's length, so a lost end event does not stall
// the night. A chosen voice that the device does not have leaves the pack to speak.
#pragma once

#include <memory>
#include <string>

#include "frame/Engine.h"
#include "frame/Routine.h"
#include "platform/Audio.h"
#include "platform/Localization.h"
#include "platform/Speech.h"

namespace hg {

class NarrationPlayer {
 public:
  std::unique_ptr<AudioSource> source;  // none without an audio service: Play does nothing
  std::string voice = "male";
  float clipLoadTimeLimit = 5.0f;
  Speech* speech = nullptr;  // the device's voices; none where it has none
  std::string deviceVoice;   // the name of the voice to speak with; empty: the pack
  // Narration off: while the clips are still downloading or did not arrive (the table chose to
  // play without them) Play waits as long as its caption takes to read instead of for a clip.
  bool muted = false;
  static float ReadingTime(const std::string& text) {
    return 0.5f + 0.06f * static_cast<float>(text.size());
  }
  // The longest an utterance may take: this much per character of its text and a second more.
  static constexpr float kSpeechSecondsPerCharacter = 0.15f;
  static float SpeechTimeLimit(const std::string& text) {
    return 1.0f + kSpeechSecondsPerCharacter * static_cast<float>(text.size());
  }
  // True when the device voice of that name is among speech's voices.
  static bool HasVoice(const Speech* speech, const std::string& name);
  // Set by Pause, whether a clip plays, loads or none is asked for: a Play holds (its clip paused,
  // or not yet started) until UnPause.
  bool paused = false;

  // With `logMissing`, a clip that did not load (missing entry or past the limit) is logged as an
  // error.
  Routine Play(const Engine& engine, Localization* localization, std::string key,
               bool logMissing = false);
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const { return (source && source->IsPlaying()) || utterance_ != 0 || reading_; }

 private:
  Routine Speak(const Engine& engine, std::string text);
  Routine Read(const Engine& engine, std::string text);
  int utterance_ = 0;          // the utterance being spoken, 0 for none
  bool reading_ = false;       // a muted line is being waited out
  bool sourcePaused_ = false;  // Pause paused a playing clip, which UnPause resumes
};

}  // namespace hg
