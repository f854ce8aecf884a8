// The two-state look of a settings toggle: the button's image and its opacity show on or off.
// The screens call SetToggleButtonState whenever the setting it shows changes.
#pragma once

#include <string>

#include "platform/Ui.h"

namespace hg {

class ToggleButton {
 public:
  Element* button = nullptr;  // the button whose image is switched
  std::string enabledSprite;
  float enabledAlpha = 1.0f;
  std::string disabledSprite;
  float disabledAlpha = 0.4f;

  void SetToggleButtonState(bool state) const;
  bool IsOn() const;  // the look currently shown
};

}  // namespace hg
