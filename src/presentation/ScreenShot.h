// The capture key: pressing S saves a PNG of the screen on the desktop, under
// Screenshots/Hushgrove/, named after the screen size and the current state, so each screen can be
// captured at the screen's resolution. A platform that cannot capture logs that it could not.
#pragma once

#include <string>

#include "frame/FiniteStateMachine.h"
#include "frame/Object.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Keys.h"

namespace hg {

class ScreenShot : public Component {
 public:
  FiniteStateMachine* fsm = nullptr;
  // The key that captures, the screen it captures and where it writes; none captures nothing.
  Keys* keys = nullptr;
  Device* device = nullptr;
  Files* files = nullptr;
  std::string currentState;

  void OnFirstFrame() override;
  void OnUpdate() override;
  // Writes the capture; returns the path (empty when nothing could be written).
  std::string Capture();
  static std::string FileName(float width, float height, const std::string& state);
};

}  // namespace hg
