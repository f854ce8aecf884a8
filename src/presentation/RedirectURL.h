// A link button's target by language: PL_URL for Polish, URL for every other language, opened in
// the system browser.
#pragma once

#include <string>

#include "frame/Object.h"
#include "model/Settings.h"
#include "platform/Device.h"

namespace hg {

class RedirectURL : public Component {
 public:
  std::string URL;
  std::string PL_URL;
  const Settings* settings = nullptr;  // the live record, set by the scene factory
  Device* device = nullptr;            // opens the link; none opens nothing

  void Redirect();
};

}  // namespace hg
