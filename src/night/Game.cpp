// The game scene root: narration, background audio and the first state.
#include "night/Game.h"

#include "frame/Bootstrapper.h"
#include "model/GameTrace.h"
#include "model/Session.h"
#include "night/DealState.h"
#include "night/NightOrder.h"
#include "platform/Log.h"

namespace hg {

// Gives the game scene its sound and its first state. OnCreate opens one source for narration and
// one that the night track and the daytime music share, so starting either takes the place of the
// other. If the bootstrap scene still has to be loaded, started_ stays false and OnFirstFrame
// pushes no state. Without an audio service both sources stay null, and the background methods
// then do nothing.
void Game::OnCreate() {
  if (!Bootstrapper::IsLoaded(engine())) {
    Bootstrapper::Load(engine());
    return;
  }
  started_ = true;
  if (audio) {
    narration.source = audio->CreateSource();
    backgroundAudioSource = audio->CreateSource();
  }
  narration.speech = speech;
}

void Game::OnFirstFrame() {
  if (!started_) return;
  fsm = GetComponent<FiniteStateMachine>();
  // A game dealt on this phone first passes the phone round so each player sees their card.
  const bool dealt = session && session->dealRoles && session->deal.IsDealt();
  if (fsm) fsm->PushState(dealt ? kDealState : kNightState);
}

Routine Game::PlayAudio(std::string key) {
  if (GameTrace* trace = TraceOf(session)) trace->OnNarration(key);
  // Volume and mute are read from the session for every line, so a changed setting takes effect at
  // the next one. A volume setting of 7 becomes 0.7.
  if (narration.source)
    narration.source->volume = session->narrationEnabled ? session->narrationVolume * 0.1f : 0.0f;
  narration.deviceVoice = session->narratorVoice;
  narration.muted = !session->narrationEnabled;
  return narration.Play(engine(), localization, std::move(key), true);
}

void Game::PauseAudio() {
  narration.Pause();
}

void Game::UnpauseAudio() {
  narration.UnPause();
}

void Game::StopAudio() {
  narration.Stop();
}

void Game::PlayBackgroundAudio() {
  const int track = session->backgroundAudio;
  if (track == 0 || !backgroundAudioSource) return;
  // The setting is used directly as an index, so a value outside the loaded list plays nothing.
  if (track < 0 || track >= static_cast<int>(backgroundAudio.size())) return;
  backgroundAudioSource->clip = backgroundAudio[static_cast<size_t>(track)];
  backgroundAudioSource->volume = session->backgroundAudioVolume * 0.1f;
  backgroundAudioSource->loop = true;
  backgroundAudioSource->Play();
}

void Game::LoadDaytimeMusic() {
  // A clip already in entry 13 is kept, so PlayDaytimeMusic can call this each time without
  // loading the file again.
  if (daytimeMusicPath.empty() || backgroundAudio.size() < 14 || backgroundAudio[13]) return;
  if (audio) backgroundAudio[13] = audio->LoadClip(daytimeMusicPath);
}

void Game::PlayDaytimeMusic(int time) {
  if (session->daytimeMusic == 0 || !backgroundAudioSource || backgroundAudio.size() < 14) return;
  LoadDaytimeMusic();
  backgroundAudioSource->volume = session->daytimeMusicVolume * 0.1f;
  backgroundAudioSource->clip = backgroundAudio[13];
  // Play restarts a clip from its start, so the position is set once it plays.
  backgroundAudioSource->loop = false;
  backgroundAudioSource->Play();
  // Starting late skips the part already missed: time 10 starts at position 0 and time 4 at
  // position 6, so position 10 falls on time 0 either way.
  backgroundAudioSource->SetTime(static_cast<float>(10 - time));
}

void Game::StopBackgroundAudio() {
  if (backgroundAudioSource && backgroundAudioSource->IsPlaying()) backgroundAudioSource->Stop();
}

LocalizedString Game::GetLocalizedString(const std::string& tableEntry,
                                         std::vector<std::string> arguments) const {
  return LocalizedString{tableEntry, std::move(arguments)};
}

}  // namespace hg
