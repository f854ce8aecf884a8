// Sources with a frame-clock position, and the page's sound alongside them.
#include "backends/web/WebAudio.h"

#include <algorithm>
#include <cmath>

#include "backends/web/WebBridge.h"
#include "platform/Log.h"

namespace hg {

// Tracks each source's position by adding frame time, and mirrors starts, stops and volume to the
// page by number. Tick drives it: every source first passes on changed public fields, then
// advances and handles its end. Clips are registered under a number before the page is asked to
// load them, and OnClipReady later fills in their state and length. Sources and clip deleters keep
// a plain pointer to the WebAudio, so it must outlive them all.
WebSource::~WebSource() {
  StopSound();
  auto& s = audio_->sources_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void WebSource::StartSound() {
  const int clipId = audio_->ClipId(clip.get());
  // A clip this WebAudio did not create has no number: nothing sounds, and the next Advance finds
  // it Failed and stops the source.
  if (!clipId) return;
  js_audio_play(id_, clipId, time_, volume, loop ? 1 : 0, audio_->rate);
  sounding_ = true;
  sentVolume_ = volume;
  sentLoop_ = loop;
  sentClip_ = clip.get();
}

void WebSource::StopSound() {
  if (!sounding_) return;
  js_audio_stop(id_);
  sounding_ = false;
}

void WebSource::Play() {
  StopSound();
  time_ = 0;
  paused_ = false;
  playing_ = clip != nullptr;
  if (playing_) StartSound();
}

// Silences the page but keeps time_, so a source paused at 2.5 seconds is started again by UnPause
// with offset 2.5.
void WebSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  StopSound();
}

void WebSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (playing_) StartSound();
}

void WebSource::Stop() {
  StopSound();
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void WebSource::SetTime(float seconds) {
  time_ = seconds < 0 ? 0 : seconds;
  // While paused or stopped only the position moves. UnPause picks it up, whereas Play goes back
  // to 0.
  if (sounding_) StartSound();
}

// Passes no source number and leaves the playing state alone, so IsPlaying and SecondsToEnd take
// no notice of it.
void WebSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  const int clipId = audio_->ClipId(c.get());
  if (clipId) js_audio_one_shot(clipId, volume * volumeScale, audio_->rate);
}

void WebSource::Advance(double dt) {
  if (!playing_ || paused_ || !clip) return;
  const WebAudio::ClipState state = audio_->StateOf(clip.get());
  // Ending the source here keeps a script that waits on IsPlaying from waiting forever for a clip
  // that will not sound.
  if (state == WebAudio::ClipState::Failed) {
    Stop();
    return;
  }
  time_ += dt;
  // A clip whose length is not known yet (still decoding) plays on until it is.
  if (clip->length <= 0) return;
  if (time_ < clip->length) return;
  if (loop) {
    // Keeps the overshoot, even over several rounds: at 9.5 seconds in a 4 second clip the
    // position becomes 1.5.
    time_ = std::fmod(time_, static_cast<double>(clip->length));
  } else {
    StopSound();
    playing_ = false;
    time_ = 0;
  }
}

float WebSource::SecondsToEnd() const {
  // A clip still decoding ends when its length is known, which the page reports.
  if (!playing_ || paused_ || !clip || loop || clip->length <= 0) return kNoFrameDue;
  // At 3.25 seconds in a 4 second clip this is 0.75; a position set past the end gives 0, not a
  // negative wait.
  return static_cast<float>(std::max(static_cast<double>(clip->length) - time_, 0.0));
}

void WebSource::Sync() {
  // Changes made while paused need no sending, as StartSound passes the current fields on UnPause.
  if (!sounding_) return;
  if (clip.get() != sentClip_ || loop != sentLoop_) {
    // A new clip or loop flag set while playing takes effect from the current position.
    if (clip)
      StartSound();
    else
      Stop();
    return;
  }
  if (volume != sentVolume_) {
    js_audio_volume(id_, volume);
    sentVolume_ = volume;
  }
}

std::unique_ptr<AudioSource> WebAudio::CreateSource() {
  auto s = std::make_unique<WebSource>(this, nextSource_++);
  sources_.push_back(s.get());
  return s;
}

std::shared_ptr<AudioClip> WebAudio::NewClip(const std::string& name, ClipInfo** info) {
  const int id = nextClip_++;
  // The deleter forgets the clip's number, so a later clip at the same address is not confused
  // with it, and lets the page free the decoded sound.
  std::shared_ptr<AudioClip> clip(new AudioClip, [this, id](AudioClip* c) {
    idsByClip_.erase(c);
    clips_.erase(id);
    js_audio_free(id);
    delete c;
  });
  clip->name = name;
  // Map entries stay in place when others are added or removed, so the pointer given back holds
  // until this clip is deleted.
  ClipInfo& entry = clips_[id];
  entry.id = id;
  entry.clip = clip.get();
  idsByClip_[clip.get()] = id;
  *info = &entry;
  return clip;
}

AudioClipPtr WebAudio::LoadClip(const std::string& path) {
  ClipInfo* info = nullptr;
  std::shared_ptr<AudioClip> clip = NewClip(path, &info);
  info->path = path;
  js_audio_load_file(info->id, ("content/" + path).c_str());
  return clip;
}

AudioClipPtr WebAudio::LoadPackClip(const std::string& name, const std::string& locale,
                                    double offset, double size, float length,
                                    std::function<void(bool)> ready) {
  ClipInfo* info = nullptr;
  std::shared_ptr<AudioClip> clip = NewClip(name, &info);
  clip->length = length;
  info->ready = std::move(ready);
  js_audio_load_pack_clip(info->id, locale.c_str(), offset, size);
  return clip;
}

void WebAudio::OnClipReady(int clipId, bool ok, double seconds) {
  auto it = clips_.find(clipId);
  // The clip may have been dropped before the page answered.
  if (it == clips_.end()) return;
  ClipInfo& info = it->second;
  info.state = ok ? ClipState::Ready : ClipState::Failed;
  if (ok && seconds > 0) info.clip->length = static_cast<float>(seconds);
  if (!ok && !info.path.empty()) log::Warning("Audio clip could not be loaded: " + info.path);
  if (info.ready) {
    // Moved out first, because the callback may release the clip and so erase `info`; nothing
    // touches the entry afterwards.
    auto ready = std::move(info.ready);
    info.ready = nullptr;
    ready(ok);
  }
}

bool WebAudio::Loading() const {
  return std::any_of(clips_.begin(), clips_.end(),
                     [](const auto& c) { return c.second.state == ClipState::Loading; });
}

int WebAudio::ClipId(const AudioClip* clip) const {
  auto it = idsByClip_.find(clip);
  // Numbers start at 1, which leaves 0 free to mean no clip.
  return it == idsByClip_.end() ? 0 : it->second;
}

WebAudio::ClipState WebAudio::StateOf(const AudioClip* clip) const {
  auto it = idsByClip_.find(clip);
  if (it == idsByClip_.end()) return ClipState::Failed;
  return clips_.at(it->second).state;
}

void WebAudio::Tick(float unscaledDelta) {
  const std::vector<WebSource*> sources = sources_;
  for (WebSource* s : sources) {
    // Sync goes first so that a clip cleared while sounding stops the source; Advance alone would
    // return early and leave it playing.
    s->Sync();
    s->Advance(unscaledDelta);
  }
}

float WebAudio::NextFrameDue() const {
  float due = kNoFrameDue;
  for (const WebSource* s : sources_) due = std::min(due, s->SecondsToEnd());
  return due;
}

}  // namespace hg
