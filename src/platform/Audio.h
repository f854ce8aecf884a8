// Audio output: clips and sources.
#pragma once

#include <memory>
#include <string>

#include "platform/FrameDue.h"

namespace hg {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  AudioClipPtr clip;
  float volume = 1;  // 0..1
  bool loop = false;
  virtual void Play() = 0;     // from the start
  virtual void Pause() = 0;    // keeps the position
  virtual void UnPause() = 0;  // goes on from the position
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual float Time() const = 0;  // playback position in seconds
  virtual void SetTime(float seconds) = 0;
  virtual void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1) = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  virtual std::unique_ptr<AudioSource> CreateSource() = 0;
  // A clip shipped with the app by path under the content root, e.g. "audio/background3.mp3".
  // Never none: a missing file yields a clip of length 0 (and a warning from the backend).
  virtual AudioClipPtr LoadClip(const std::string& path) = 0;
  virtual void Tick(float /*unscaledDelta*/) {}
  // Seconds of Tick time until a source that keeps time on the frame clock ends its clip.
  virtual float NextFrameDue() const { return kNoFrameDue; }
};

}  // namespace hg
