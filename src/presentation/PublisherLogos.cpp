// Logo visibility.
#include "presentation/PublisherLogos.h"

#include "frame/Engine.h"
#include "platform/Platform.h"

namespace hg {

void QuorbitLogo::OnFirstFrame() {
  fsm = engine().FindComponent<FiniteStateMachine>();
}

void QuorbitLogo::OnUpdate() {
  // Checked on each update, and this component never turns the image back on.
  if (prefs && prefs->GetString("Publisher") == "Pellacorn") image->SetActive(false);
}

void PellacornLogo::OnFirstFrame() {
  fsm = engine().FindComponent<FiniteStateMachine>();
  image->SetActive(false);
}

// Without a machine or a current state the logo stays as it was, which is hidden after the first
// frame. The active() checks avoid needless calls on the main and later screens.
void PellacornLogo::OnUpdate() {
  State* current = fsm ? fsm->CurrentState() : nullptr;
  if (!current) return;
  const std::string& name = current->name();
  if (name == "SplashState" || (name == "MainState" && !image->active()))
    image->SetActive(true);
  else if (name != "SplashState" && name != "MainState" && image->active())
    image->SetActive(false);
}

}  // namespace hg
