// The pausable game clock. Every timer and animation of a game counts down by DeltaTime(), which is
// 0 while the game is paused. Updates itself once a frame. The game scene has one; its factory
// hands it to whoever counts on it.
#pragma once

#include "frame/Engine.h"
#include "frame/Object.h"
#include "platform/Event.h"

namespace hg {

class PlayTime : public Component {
 public:
  enum class TimeType { DeltaTime = 0, UnscaledDeltaTime = 1, FixedDeltaTime = 2 };
  static constexpr float FIXED_DELTA_TIME_BASE = 0.016666668f;

  TimeType timeType = TimeType::DeltaTime;
  float deltaTime = 0, deltaTimeUnscaled = 0, deltaTimeFixed = 0;
  float deltaFrameCount = 0, deltaFrameCountUnscaled = 0, deltaFrameCountFixed = 0;
  float totalFrameCount = 0, totalFrameCountUnscaled = 0, totalFrameCountFixed = 0;
  bool isPaused = false;
  Event<> onPause, onUnpause;

  float DeltaTime() const;
  float DeltaFrameCount() const;
  float TotalFrameCount() const;
  void Pause();
  void Resume();

  void OnUpdate() override;
  // One frame's work, given the frame loop's values (OnUpdate calls it).
  void Tick(float scaled, float unscaled, float refreshRate, int vSyncCount, int targetFrameRate);
};

}  // namespace hg
