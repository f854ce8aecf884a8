// Narration clips: load with a time limit, play, wait for the end (or the reading time).
#include "presentation/NarrationPlayer.h"

#include "platform/Log.h"

namespace hg {

// Plays one narration line by one of three routes: waiting out its reading time, speaking it with
// the device voice, or playing a loaded clip. Play picks the route and finishes when the line
// does. The three share the paused flag, while utterance_ and reading_ tell Pause, UnPause and
// Stop which route is active.
bool NarrationPlayer::HasVoice(const Speech* speech, const std::string& name) {
  if (!speech || name.empty()) return false;
  for (const SpeechVoice& v : speech->Voices())
    if (v.name == name) return true;
  return false;
}

Routine NarrationPlayer::Speak(const Engine& engine, std::string text) {
  // As with clips, no utterance starts while paused.
  co_await WaitWhile{[this] { return paused; }};
  const int utterance = speech->Speak(text, deviceVoice, source ? source->volume : 1.0f);
  utterance_ = utterance;
  const float limit = SpeechTimeLimit(text);
  float spoken = 0;  // frame time while not paused
  while (speech->IsSpeaking(utterance) || paused) {
    co_await NextFrameIn{paused ? kNoFrameDue : limit - spoken};
    if (!paused) spoken += engine.time().unscaledDeltaTime;
    if (spoken > limit) {
      log::Warning("The device voice did not finish in time: " + text);
      speech->Cancel();
      break;
    }
  }
  if (utterance_ == utterance) utterance_ = 0;
}

Routine NarrationPlayer::Read(const Engine& engine, std::string text) {
  const float time = ReadingTime(text);
  float waited = 0;
  reading_ = true;
  while (reading_ && (waited < time || paused)) {
    co_await NextFrameIn{paused ? kNoFrameDue : time - waited};
    if (!paused) waited += engine.time().unscaledDeltaTime;
  }
  reading_ = false;
}

Routine NarrationPlayer::Play(const Engine& engine, Localization* localization, std::string key,
                              bool logMissing) {
  if (muted && localization && localization->ClipsProgress() < 1) {
    co_await Read(engine, localization->GetString(key, {}));
    co_return;
  }
  if (localization && HasVoice(speech, deviceVoice)) {
    const std::string text = localization->SpeechText(key);
    if (!text.empty()) co_await Speak(engine, text);
    co_return;
  }
  std::shared_ptr<ClipLoad> load;
  if (localization) load = localization->LoadClip(voice + "_" + key);
  // The load goes on while paused, but only unpaused time counts toward its limit.
  float waited = 0;
  while (load && !load->isDone && waited < clipLoadTimeLimit) {
    co_await NextFrameIn{paused ? kNoFrameDue : clipLoadTimeLimit - waited};
    if (!paused) waited += engine.time().unscaledDeltaTime;
  }
  const AudioClipPtr clip = load && load->isDone ? load->clip : nullptr;
  // No clip starts, and no missing one lets its script go on, while paused.
  co_await WaitWhile{[this] { return paused; }};
  if (!source) co_return;
  source->clip = clip;
  if (!clip) {
    if (logMissing) log::Error("Could not play audio clip: " + key);
    // A line without its recording (a pack that did not arrive) stays as long as it takes to
    // read, so no prompt flashes past.
    co_await Read(engine, localization ? localization->GetString(key, {}) : key);
    co_return;
  }
  source->Play();
  // The source ends on the frame clock, which tells the frame loop when.
  co_await WaitWhile{[this] { return source->IsPlaying() || paused; }};
}

void NarrationPlayer::Pause() {
  paused = true;
  // A muted line has nothing to pause: Read stops counting by the flag alone.
  if (reading_) return;
  if (utterance_ && speech) {
    speech->Pause();
  } else if (source && source->IsPlaying()) {
    source->Pause();
    sourcePaused_ = true;
  }
}

void NarrationPlayer::UnPause() {
  if (!paused) return;
  paused = false;
  if (!reading_ && utterance_ && speech)
    speech->Resume();
  else if (source && sourcePaused_)
    source->UnPause();
  sourcePaused_ = false;
}

// Leaves the paused flag as it is, so a later Play still holds until UnPause.
void NarrationPlayer::Stop() {
  if (source) source->Stop();
  if (utterance_ && speech) speech->Cancel();
  utterance_ = 0;
  reading_ = false;
}

}  // namespace hg
