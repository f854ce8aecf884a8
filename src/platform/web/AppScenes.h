// The app as the browser runs it: the scenes ("Bootstrapper" with the app-wide components, "Main",
// "Game") and the wiring of the web services to the app's deployment (where narration packs come
// from and how their requests are authorized).
#pragma once

#include "frame/Engine.h"
#include "platform/web/WebLocalization.h"

namespace hg {

void ConfigureAppServices(WebLocalization& localization);
void RegisterAppScenes(Engine& engine);

}  // namespace hg
