// Silent audio sources with a running playback position.
#include "backends/headless/HeadlessAudio.h"

#include <algorithm>

namespace hg {

// Keeps silent sources whose position advances only through Tick. CreateSource enters each source
// in the audio object's list and the destructor removes it, so the audio object must outlive its
// sources. NextFrameDue takes the soonest end among those listed.
HeadlessSource::~HeadlessSource() {
  auto& s = audio_->sources_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void HeadlessSource::Play() {
  time_ = 0;
  paused_ = false;
  // Without a clip the source stays stopped and nothing is recorded as played.
  playing_ = clip != nullptr;
  if (clip) audio_->played.push_back(clip->name);
}

void HeadlessSource::Pause() {
  if (playing_) paused_ = true;
}

void HeadlessSource::UnPause() {
  paused_ = false;
}

void HeadlessSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void HeadlessSource::PlayOneShot(const AudioClipPtr& c, float) {
  if (!c) return;
  ++oneShots;
  audio_->played.push_back(c->name);
}

void HeadlessSource::Advance(float dt) {
  if (!playing_ || paused_ || !clip) return;
  time_ += dt;
  if (time_ >= clip->length) {
    // Subtracting whole lengths keeps the overshoot: a 1 s clip at 2.25 s continues from 0.25 s. A
    // zero length is excluded because the subtraction would never finish.
    if (loop && clip->length > 0) {
      while (time_ >= clip->length) time_ -= clip->length;
    } else {
      playing_ = false;
      time_ = 0;
    }
  }
}

float HeadlessSource::SecondsToEnd() const {
  if (!playing_ || paused_ || !clip || loop) return kNoFrameDue;
  // Clamped because SetTime can place the position beyond the end.
  return std::max(clip->length - time_, 0.0f);
}

std::unique_ptr<AudioSource> HeadlessAudio::CreateSource() {
  auto s = std::make_unique<HeadlessSource>(this);
  sources_.push_back(s.get());
  return s;
}

AudioClipPtr HeadlessAudio::LoadClip(const std::string& path) {
  auto c = std::make_shared<AudioClip>();
  c->name = path;
  c->length = clipSeconds;
  return c;
}

void HeadlessAudio::Tick(float unscaledDelta) {
  const std::vector<HeadlessSource*> sources = sources_;
  for (HeadlessSource* s : sources) s->Advance(unscaledDelta);
}

float HeadlessAudio::NextFrameDue() const {
  float due = kNoFrameDue;
  for (const HeadlessSource* s : sources_) due = std::min(due, s->SecondsToEnd());
  return due;
}

}  // namespace hg
