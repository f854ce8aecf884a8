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
  engine.Step(delta);
  s.keys->EndFrame();
}

void AppHost::RunFrame(double seconds, double timeScale, bool waiting) {
  const double frame = std::clamp(seconds, 0.0, kMaxFrameSeconds);
  const double total = frame * (waiting ? 1 : timeScale);
  int steps = static_cast<int>(std::ceil(total / std::max(kMaxStepSeconds, frame)));
  steps = std::clamp(steps, 1, kMaxStepsPerFrame);
  for (int i = 0; i < steps; ++i) Step(total / steps);
}

}  // namespace hg
