// Sound effects on one shared source.
#include "presentation/AudioPlayer.h"

#include "platform/Platform.h"

namespace hg {

void AudioPlayer::OnCreate() {
  if (audio) audioSource = audio->CreateSource();
}

void AudioPlayer::Play(const AudioClipPtr& audioClip, float volume) {
  if (audioSource && audioClip) audioSource->PlayOneShot(audioClip, volume);
}

}  // namespace hg
