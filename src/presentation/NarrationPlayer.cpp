// Narration clips: load with a time limit, play, wait for the end.
#include "presentation/NarrationPlayer.h"

#include "platform/Log.h"

namespace hg {

Routine NarrationPlayer::Play(const Engine& engine, Localization* localization, std::string key,
                              bool logMissing) {
  std::shared_ptr<ClipLoad> load;
  if (localization) load = localization->LoadClip(voice + "_" + key);
  float waited = 0;
  while (load && !load->isDone && waited < clipLoadTimeLimit) {
    co_await NextFrame{};
    waited += engine.time().unscaledDeltaTime;
  }
  const AudioClipPtr clip = load && load->isDone ? load->clip : nullptr;
  if (!source) co_return;
  source->clip = clip;
  if (!clip) {
    if (logMissing) log::Error("Could not play audio clip: " + key);
    co_return;
  }
  source->Play();
  while (source->IsPlaying() || paused) co_await NextFrame{};
}

void NarrationPlayer::Pause() {
  if (source && source->IsPlaying()) {
    source->Pause();
    paused = true;
  }
}

void NarrationPlayer::UnPause() {
  if (!paused) return;
  if (source) source->UnPause();
  paused = false;
}

void NarrationPlayer::Stop() {
  if (source) source->Stop();
}

}  // namespace hg
