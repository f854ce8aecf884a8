// Narration clips: load with a time limit, play, wait for the end.
#include "presentation/NarrationPlayer.h"

#include "platform/Log.h"

namespace hg {

Routine NarrationPlayer::Play(const Engine& engine, Localization* localization, std::string key,
                              bool logMissing) {
  std::shared_ptr<ClipLoad> load;
  if (localization) load = localization->LoadClip(voice + "_" + key);
  // The load goes on while paused, but only unpaused time counts toward its limit.
  float waited = 0;
  while (load && !load->isDone && waited < clipLoadTimeLimit) {
    co_await NextFrame{};
    if (!paused) waited += engine.time().unscaledDeltaTime;
  }
  const AudioClipPtr clip = load && load->isDone ? load->clip : nullptr;
  // No clip starts, and no missing one lets its script go on, while paused.
  while (paused) co_await NextFrame{};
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
  paused = true;
  if (source && source->IsPlaying()) {
    source->Pause();
    sourcePaused_ = true;
  }
}

void NarrationPlayer::UnPause() {
  if (!paused) return;
  paused = false;
  if (source && sourcePaused_) source->UnPause();
  sourcePaused_ = false;
}

void NarrationPlayer::Stop() {
  if (source) source->Stop();
}

}  // namespace hg
