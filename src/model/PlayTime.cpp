// The game clock's frame step.
#include "model/PlayTime.h"

namespace hg {

// Once per frame OnUpdate passes the engine's times to Tick, which refreshes a scaled, an unscaled
// and a fixed step, and the getters choose one by timeType. A pause makes the steps read as zero
// and stops the totals.
float PlayTime::DeltaTime() const {
  if (isPaused) return 0;
  switch (timeType) {
    case TimeType::FixedDeltaTime:
      return deltaTimeFixed;
    case TimeType::UnscaledDeltaTime:
      return deltaTimeUnscaled;
    default:
      return deltaTime;
  }
}

float PlayTime::DeltaFrameCount() const {
  if (isPaused) return 0;
  switch (timeType) {
    case TimeType::FixedDeltaTime:
      return deltaFrameCountFixed;
    case TimeType::UnscaledDeltaTime:
      return deltaFrameCountUnscaled;
    default:
      return deltaFrameCount;
  }
}

// Has no pause test: the total stays readable and simply stands still.
float PlayTime::TotalFrameCount() const {
  switch (timeType) {
    case TimeType::FixedDeltaTime:
      return totalFrameCountFixed;
    case TimeType::UnscaledDeltaTime:
      return totalFrameCountUnscaled;
    default:
      return totalFrameCount;
  }
}

void PlayTime::Pause() {
  // Set before the event is raised, so listeners already see the clock paused.
  isPaused = true;
  onPause.Raise();
}

void PlayTime::Resume() {
  isPaused = false;
  onUnpause.Raise();
}

void PlayTime::OnUpdate() {
  const FrameTime& t = engine().time();
  Tick(t.deltaTime, t.unscaledDeltaTime, t.refreshRate, t.vSyncCount, t.targetFrameRate);
}

void PlayTime::Tick(float scaled, float unscaled, float refreshRate, int vSyncCount,
                    int targetFrameRate) {
  deltaTime = scaled;
  deltaTimeUnscaled = unscaled;
  // A vSync count of 2 shows every second refresh, so 60 Hz gives a rate of 30 and a fixed step of
  // twice the base.
  const float rate = vSyncCount == 2   ? refreshRate / 2.0f
                     : vSyncCount == 1 ? refreshRate
                                       : static_cast<float>(targetFrameRate);
  // A rate of zero or below gives a zero step and avoids the division.
  deltaTimeFixed = rate > 0 ? (60.0f / rate) * FIXED_DELTA_TIME_BASE : 0.0f;
  deltaFrameCount = deltaTime / FIXED_DELTA_TIME_BASE;
  deltaFrameCountUnscaled = deltaTimeUnscaled / FIXED_DELTA_TIME_BASE;
  deltaFrameCountFixed = deltaTimeFixed / FIXED_DELTA_TIME_BASE;
  if (!isPaused) {
    totalFrameCount += deltaFrameCount;
    totalFrameCountUnscaled += deltaFrameCountUnscaled;
    totalFrameCountFixed += deltaFrameCountFixed;
  }
}

}  // namespace hg
