// Hides an element for German, once, on its first frame (later language changes are not followed).
#pragma once

#include "frame/Object.h"
#include "model/Settings.h"
#include "platform/Ui.h"

namespace hg {

class SetInactiveIfDe : public Component {
 public:
  Element* obj = nullptr;
  const Settings* settings = nullptr;  // the live record, given by whoever adds this
  void OnFirstFrame() override;
};

}  // namespace hg
