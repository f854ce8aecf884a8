// Service setup and the frame pump of every entry point.
#include "app/AppHost.h"

#include <algorithm>
#include <cmath>

namespace hg {

AppHost::AppHost(const Platform& services) : context(services) {
  Localization* localization = services.localization;
  engine.ui().SetResolver(
      [localization](const std::string& key, const std::vector<std::string>& args) {
        return localization->GetString(key, args);
      });
  localization->onSelectedLocaleChanged.Add([this] { engine.ui().RefreshBindings(); });
}

void AppHost::Step(double seconds) {
  Step(seconds, true);
}

void AppHost::Step(double seconds, bool input) {
  const Platform& s = context.services;
  const float delta = static_cast<float>(seconds);
  // The captions shown before the string tables were ready are resolved again once they are.
  const bool tablesWereReady = s.localization->IsInitialized();
  s.localization->Tick();
  if (!tablesWereReady && s.localization->IsInitialized()) engine.ui().RefreshBindings();
  s.crypto->Poll();
  if (s.http) s.http->Poll();
  s.audio->Tick(delta);
  if (s.speech) s.speech->Tick(delta);
  context.UpdateTable(delta);
  engine.Step(delta, input);
  s.keys->EndFrame();
}

void AppHost::RunFrame(double seconds, double timeScale, bool waiting, double woken) {
  const bool idle = std::isinf(slept_);
  const double frame = std::clamp(seconds, 0.0, kMaxFrameSeconds + (idle ? 0 : slept_));
  const double before = woken >= 0 ? std::min(woken, frame) : frame;
  // What the host slept through, up to the call that woke it, needs no fine steps (nothing was due
  // before its end) and came before the input: one step without the input runs it, so a tap that
  // pauses the game counts the time before it, a tap that resumes it does not count the pause, and
  // a tap just before a timer's end comes before that end. A sleep's lateness is in that step too:
  // it passed before the frame could show anything. After a sleep without end the wake's frame is
  // at least a frame long, as if frames had run all along.
  const double quiet = idle         ? std::min(before, std::max(frame - kWakeFrameSeconds, 0.0))
                       : slept_ > 0 ? before
                                    : 0;
  slept_ = 0;
  const double scale = waiting ? 1 : timeScale;
  if (quiet > 0) Step(quiet * scale, false);
  if (quiet >= frame && !engine.HasInput()) return;
  const double rest = frame - quiet;
  const double total = rest * scale;
  int steps = static_cast<int>(std::ceil(total / std::max(kMaxStepSeconds, rest)));
  steps = std::clamp(steps, 1, kMaxStepsPerFrame);
  for (int i = 0; i < steps; ++i) Step(total / steps);
}

double AppHost::NextFrameDue(double timeScale, bool waiting) {
  const Platform& s = context.services;
  if (s.keys->Pending()) return 0;
  float due = engine.NextFrameDue();
  due = std::min(due, s.audio->NextFrameDue());
  due = std::min(due, context.TableNextFrameDue());
  if (s.speech) due = std::min(due, s.speech->NextFrameDue());
  if (due == kNoFrameDue) {
    slept_ = kNoFrameDue;
    return kNoFrameDue;
  }
  // Core seconds run `timeScale` times faster than real ones, except in a waiting frame.
  const double real = due / (waiting || !(timeScale > 0) ? 1.0 : timeScale);
  slept_ = real;
  return real;
}

}  // namespace hg
