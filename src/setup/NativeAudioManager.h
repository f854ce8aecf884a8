// The device's own media volume, as the main screen asks for it before a game starts: a fraction
// from 0 to 1 read through the platform's device service. A platform that reports no volume
// (maximum 0) counts as not muted, so the notice never blocks a game there.
#pragma once

#include "platform/Device.h"

namespace hg {

class NativeAudioManager {
 public:
  // 1 without a device.
  static float GetSystemVolume(const Device* device);
  static bool IsMuted(const Device* device) { return GetSystemVolume(device) == 0.0f; }
};

}  // namespace hg
