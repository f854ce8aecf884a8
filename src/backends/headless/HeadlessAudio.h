// Audio without sound: sources keep a playback position that advances with frame time, so scripts
// that wait for a clip to end behave as they would with real audio.
#pragma once

#include <vector>

#include "platform/Audio.h"

namespace hg {

class HeadlessAudio;

class HeadlessSource : public AudioSource {
 public:
  explicit HeadlessSource(HeadlessAudio* audio) : audio_(audio) {}
  ~HeadlessSource() override;
  void Play() override;
  void Pause() override;
  void UnPause() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_ && !paused_; }
  float Time() const override { return time_; }
  void SetTime(float seconds) override { time_ = seconds; }
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale) override;
  void Advance(float dt);
  float SecondsToEnd() const;  // kNoFrameDue when it is not heading for an end
  bool paused() const { return paused_; }
  int oneShots = 0;

 private:
  HeadlessAudio* audio_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
};

class HeadlessAudio : public Audio {
 public:
  std::unique_ptr<AudioSource> CreateSource() override;
  AudioClipPtr LoadClip(const std::string& path) override;
  void Tick(float unscaledDelta) override;
  float NextFrameDue() const override;
  float clipSeconds = 1.0f;  // length of every shipped clip
  // Every Play / PlayOneShot, for tests: the clip name.
  std::vector<std::string> played;

 private:
  friend class HeadlessSource;
  std::vector<HeadlessSource*> sources_;
};

}  // namespace hg
