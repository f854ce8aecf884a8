// One back step per frame while the back key is held.
#include "presentation/BackKey.h"

#include "platform/Platform.h"

namespace hg {

bool TakeBackKeyStep(const Engine& engine) {
  static const Engine* lastEngine = nullptr;
  static uint64_t lastFrame = 0;
  Keys* keys = platform().keys;
  if (!keys || !keys->IsHeld(Key::Back)) return false;
  const uint64_t frame = engine.time().frameCount;
  if (lastEngine == &engine && lastFrame == frame) return false;
  lastEngine = &engine;
  lastFrame = frame;
  return true;
}

}  // namespace hg
