// The app-wide player of short sound effects (button clicks): one audio source that plays clips
// once, over whatever it is already playing. The app context makes the one instance, kept across
// scene loads, and the menu's buttons are given it.
#pragma once

#include <memory>

#include "frame/Object.h"
#include "platform/Audio.h"

namespace hg {

class AudioPlayer : public Component {
 public:
  Audio* audio = nullptr;  // set before creation
  std::unique_ptr<AudioSource> audioSource;

  void OnCreate() override;
  void Play(const AudioClipPtr& audioClip, float volume);
};

}  // namespace hg
