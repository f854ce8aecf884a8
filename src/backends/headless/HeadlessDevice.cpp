// The headless device records what was asked of it.
#include "backends/headless/HeadlessDevice.h"

namespace hg {

bool HeadlessDevice::CaptureScreenshot(const std::string& path) {
  // Nothing is drawn headlessly, so there are no pixels to write.
  screenshots.push_back(path);
  return false;
}

}  // namespace hg
