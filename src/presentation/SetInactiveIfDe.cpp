// Language-dependent hider.
#include "presentation/SetInactiveIfDe.h"

#include "app/Hushgrove.h"

namespace hg {

void SetInactiveIfDe::OnFirstFrame() {
  Hushgrove* root = Hushgrove::Instance();
  if (obj && root && root->settings.languageCode == "de") obj->SetActive(false);
}

}  // namespace hg
