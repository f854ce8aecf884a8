// The device as the browser shows it: the viewport in device pixels and its safe area (reported by
// the page on every resize), no media volume the page could read, links opened in a new tab, the
// Wake Lock for keeping the screen on, no screen capture, and quitting as leaving the page.
#pragma once

#include <string>

#include "platform/Device.h"

namespace hg {

class WebDevice : public Device {
 public:
  float ScreenWidth() const override { return width; }
  float ScreenHeight() const override { return height; }
  Rect SafeArea() const override { return safeArea; }
  int MediaVolume() const override { return 0; }
  int MaxMediaVolume() const override { return 0; }
  void OpenUrl(const std::string& url) override;
  void KeepScreenAwake(bool awake) override;
  bool CaptureScreenshot(const std::string&) override { return false; }
  std::string Version() const override { return HUSHGROVE_VERSION; }
  void QuitApplication() override;

  float width = 390, height = 844;
  Rect safeArea{0, 0, 390, 844};
};

}  // namespace hg
