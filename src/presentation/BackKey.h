// The platform back key as the settings screens read it: held, not pressed, so a long press walks
// back along the screens, one screen per frame (a screen that becomes current during a frame waits
// for the next one).
#pragma once

#include "frame/Engine.h"

namespace hg {

// True when the back key is held and no screen has taken a back step in this frame yet; the
// caller then takes one.
bool TakeBackKeyStep(const Engine& engine);

}  // namespace hg
