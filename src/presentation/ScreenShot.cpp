// Screen capture on the S key.
#include "presentation/ScreenShot.h"

#include "frame/Engine.h"
#include "platform/Platform.h"

namespace hg {

void ScreenShot::OnFirstFrame() {
  fsm = engine().FindComponent<FiniteStateMachine>();
}

void ScreenShot::OnUpdate() {
  if (keys && keys->WentDown(Key::S)) Capture();
}

std::string ScreenShot::FileName(float width, float height, const std::string& state) {
  return "Hushgrove_Screenshot_" + std::to_string(static_cast<int>(width)) + "x" +
         std::to_string(static_cast<int>(height)) + "_" + state + ".png";
}

std::string ScreenShot::Capture() {
  if (!device || !files) return "";
  // Searched again at each capture: this component outlives the scenes and their machines.
  fsm = engine().FindComponent<FiniteStateMachine>();
  State* state = fsm ? fsm->CurrentState() : nullptr;
  currentState = state ? state->name() : "";
  const std::string folder = files->DesktopPath() + "/Screenshots/Hushgrove/";
  // The folder is made when missing, so the first capture on a machine does not fail.
  files->CreateDirectory(folder);
  const std::string path =
      folder + FileName(device->ScreenWidth(), device->ScreenHeight(), currentState);
  if (!device->CaptureScreenshot(path)) {
    log::Warning("Could not capture the screen to " + path);
    return "";
  }
  log::Info("Screenshot saved: " + path);
  return path;
}

}  // namespace hg
