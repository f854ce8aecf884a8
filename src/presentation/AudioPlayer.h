// The app-wide player of short sound effects (button clicks): one audio source that plays clips
// once, over whatever it is already playing. Reached as AudioPlayer::Instance(); it survives scene
// loads, and a second one made by a later scene removes itself.
#pragma once

#include <memory>

#include "frame/Singleton.h"
#include "platform/Audio.h"

namespace hg {

class AudioPlayer : public Singleton<AudioPlayer> {
 public:
  std::unique_ptr<AudioSource> audioSource;

  void OnCreate() override;
  void Play(const AudioClipPtr& audioClip, float volume);
};

}  // namespace hg
