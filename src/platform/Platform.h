// The platform services of one app, as a backend hands them over: the app context (app/) holds the
// one copy and gives each record, client and screen the services it uses; nothing reaches them
// through a global.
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
#include "platform/RoomSocket.h"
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
  RoomNetwork* room = nullptr;  // none where there is no server of the app's own to meet on
};

}  // namespace hg
