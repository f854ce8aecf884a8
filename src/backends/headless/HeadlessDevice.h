// A phone-sized screen with settable volume, for tests and the simulator.
#pragma once

#include <string>
#include <vector>

#include "platform/Device.h"

namespace hg {

// Answers from public fields that a test can change at will, and notes requests instead of
// carrying them out: URLs and screenshot paths are collected in lists, while the quit and
// screen-awake requests set flags. The safe area spans the full width and height, so layouts meet
// no inset here.
class HeadlessDevice : public Device {
 public:
  float ScreenWidth() const override { return width; }
  float ScreenHeight() const override { return height; }
  Rect SafeArea() const override { return {0, 0, width, height}; }
  int MediaVolume() const override { return volume; }
  int MaxMediaVolume() const override { return maxVolume; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  void KeepScreenAwake(bool awake) override { screenAwake = awake; }
  bool CaptureScreenshot(const std::string& path) override;
  std::string Version() const override { return HUSHGROVE_VERSION; }
  void QuitApplication() override { quitRequested = true; }

  float width = 390, height = 844;
  int volume = 10, maxVolume = 15;
  bool screenAwake = false;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  std::vector<std::string> screenshots;
};

}  // namespace hg
