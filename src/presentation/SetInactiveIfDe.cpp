// Language-dependent hider.
#include "presentation/SetInactiveIfDe.h"

#include "frame/Hushgrove.h"

namespace hg {

void SetInactiveIfDe::OnFirstFrame() {
  Hushgrove* root = Hushgrove::Instance();
  if (obj && root && root->settings.languageCode == "de") obj->SetActive(false);
}

}  // namespace hg
