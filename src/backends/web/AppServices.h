// The wiring of the web services to the app's deployment: where narration packs come from and how
// their requests are authorized (the content-pack service through the content-pack loader).
#pragma once

#include "app/AppContext.h"
#include "backends/web/WebLocalization.h"

namespace hg {

void ConfigureAppServices(WebLocalization& localization, AppContext& context);

}  // namespace hg
