// The one player of narration, used by the menu root and the game root alike: Play(key) loads the
// recording voice + "_" + key of the selected locale, plays it on the player's own source and
// finishes when it has ended. A recording that has not loaded after clipLoadTimeLimit seconds of
// unpaused frame time counts as missing, so a stalled download never holds a script for ever.
#pragma once

#include <memory>
#include <string>

#include "frame/Engine.h"
#include "frame/Routine.h"
#include "platform/Audio.h"
#include "platform/Localization.h"

namespace hg {

class NarrationPlayer {
 public:
  std::unique_ptr<AudioSource> source;  // none without an audio service: Play does nothing
  std::string voice = "male";
  float clipLoadTimeLimit = 5.0f;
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
  bool IsPlaying() const { return source && source->IsPlaying(); }

 private:
  bool sourcePaused_ = false;  // Pause paused a playing clip, which UnPause resumes
};

}  // namespace hg
