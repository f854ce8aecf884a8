// State activation hooks.
#include "frame/State.h"

namespace hg {

// Activation changes of the object become the OnEnableState and OnDisableState hooks, the latter
// silenced once OnQuit has run.
void State::OnCreate() {
  object()->SetActive(false);
}

void State::OnActivate() {
  OnEnableState();
}

void State::OnDeactivate() {
  if (!isApplicationQuiting) OnDisableState();
}

void State::OnQuit() {
  isApplicationQuiting = true;
}

}  // namespace hg
