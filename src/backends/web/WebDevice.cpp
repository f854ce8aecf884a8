// Device services through the page.
#include "backends/web/WebDevice.h"

#include "backends/web/WebBridge.h"

namespace hg {

void WebDevice::OpenUrl(const std::string& url) {
  js_open_url(url.c_str());
}

void WebDevice::QuitApplication() {
  js_leave();
}

void WebDevice::KeepScreenAwake(bool awake) {
  js_keep_awake(awake ? 1 : 0);
}

}  // namespace hg
