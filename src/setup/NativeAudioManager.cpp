// Media volume through the device service.
#include "setup/NativeAudioManager.h"

namespace hg {

float NativeAudioManager::GetSystemVolume(const Device* device) {
  if (!device) return 1.0f;
  const int max = device->MaxMediaVolume();
  if (max <= 0) return 1.0f;
  return static_cast<float>(device->MediaVolume()) / static_cast<float>(max);
}

}  // namespace hg
