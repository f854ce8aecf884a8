// The platform services the logic reaches, set once by the backend that runs the app or the test.
#pragma once

#include "platform/Audio.h"
#include "platform/Crypto.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Speech.h"

namespace hg {

struct Platform {
  Preferences* prefs = nullptr;
  Localization* localization = nullptr;
  Audio* audio = nullptr;
  Speech* speech = nullptr;  // none where the device has no voices to offer
  Files* files = nullptr;
  Random* random = nullptr;
  Http* http = nullptr;
  Crypto* crypto = nullptr;
  Device* device = nullptr;
  Keys* keys = nullptr;
};

// The installed services; every pointer is set by the backend before the first frame.
Platform& platform();
void SetPlatform(const Platform& services);

}  // namespace hg
