// The maker's and the publisher's logos. The maker's logo stops drawing when the preference value
// "Publisher" is "Pellacorn" (nothing in the app writes it); the publisher's logo is drawn exactly
// while the splash or the main screen is current.
#pragma once

#include "frame/FiniteStateMachine.h"
#include "frame/Object.h"
#include "platform/Preferences.h"
#include "platform/Ui.h"

namespace hg {

class QuorbitLogo : public Component {
 public:
  FiniteStateMachine* fsm = nullptr;
  const Preferences* prefs = nullptr;
  Element* image = nullptr;
  void OnFirstFrame() override;
  void OnUpdate() override;
};

class PellacornLogo : public Component {
 public:
  FiniteStateMachine* fsm = nullptr;
  Element* image = nullptr;
  void OnFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace hg
