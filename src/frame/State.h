// A screen or game phase held by a FiniteStateMachine. A state starts inactive; the machine
// activates it on push and deactivates it on pop. OnEnableState / OnDisableState run on every
// activation and deactivation, except that no OnDisableState runs while the application quits.
#pragma once

#include "frame/Object.h"

namespace hg {

class FiniteStateMachine;

class State : public Component {
 public:
  FiniteStateMachine* fsm = nullptr;
  bool isApplicationQuiting = false;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnQuit() override;
  virtual void OnEnableState() {}
  virtual void OnDisableState() {}
};

}  // namespace hg
