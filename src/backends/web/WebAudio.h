// Audio in the browser. The core keeps each source's playback position on its own frame clock, as
// the headless backend does, so scripts that wait for a clip behave the same whether or not the
// page may make sound yet (phones allow it only after the first tap); the page plays the sound
// alongside (Web Audio), told where to start and at what rate (the test time scale).
// Clips are numbered; the page decodes each one and reports its exact length or its failure.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace hg {

class WebAudio;

class WebSource : public AudioSource {
 public:
  WebSource(WebAudio* audio, int id) : audio_(audio), id_(id) {}
  ~WebSource() override;
  void Play() override;
  void Pause() override;
  void UnPause() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_ && !paused_; }
  float Time() const override { return static_cast<float>(time_); }
  void SetTime(float seconds) override;
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale) override;

  void Advance(double dt);
  float SecondsToEnd() const;  // kNoFrameDue when it is not heading for a known end
  void Sync();  // passes volume and loop changes made through the public fields to the page

 private:
  void StartSound();
  void StopSound();
  WebAudio* audio_;
  int id_;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  bool sounding_ = false;
  float sentVolume_ = -1;
  bool sentLoop_ = false;
  const AudioClip* sentClip_ = nullptr;
};

class WebAudio : public Audio {
 public:
  enum class ClipState { Loading, Ready, Failed };

  std::unique_ptr<AudioSource> CreateSource() override;
  AudioClipPtr LoadClip(const std::string& path) override;
  void Tick(float unscaledDelta) override;
  float NextFrameDue() const override;

  // A narration clip cut from a locale's pack; `ready` runs once the page has decoded it (true)
  // or could not (false).
  AudioClipPtr LoadPackClip(const std::string& name, const std::string& locale, double offset,
                            double size, float length, std::function<void(bool)> ready);
  // From the page.
  void OnClipReady(int clipId, bool ok, double seconds);

  int ClipId(const AudioClip* clip) const;
  ClipState StateOf(const AudioClip* clip) const;
  // Some clip is still being fetched or decoded.
  bool Loading() const;
  double rate = 1;  // playback rate: the test time scale

 private:
  friend class WebSource;
  struct ClipInfo {
    int id;
    AudioClip* clip;
    ClipState state = ClipState::Loading;
    std::string path;  // for the warning when a shipped clip is missing
    std::function<void(bool)> ready;
  };
  std::shared_ptr<AudioClip> NewClip(const std::string& name, ClipInfo** info);
  std::map<int, ClipInfo> clips_;
  std::map<const AudioClip*, int> idsByClip_;
  std::vector<WebSource*> sources_;
  int nextClip_ = 1;
  int nextSource_ = 1;
};

}  // namespace hg
