// Device services: the screen, the media volume, the system browser, keeping the screen awake and
// screen capture.
#pragma once

#include <string>

namespace hg {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual float ScreenWidth() const = 0;
  virtual float ScreenHeight() const = 0;
  virtual Rect SafeArea() const = 0;
  // The media stream volume: current and maximum steps; maximum 0 when the platform offers none.
  virtual int MediaVolume() const = 0;
  virtual int MaxMediaVolume() const = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void KeepScreenAwake(bool awake) = 0;
  // Writes a PNG of the screen; false when the platform cannot.
  virtual bool CaptureScreenshot(const std::string& path) = 0;
  virtual std::string Version() const = 0;
  virtual void QuitApplication() = 0;
};

}  // namespace hg
