// Language-dependent hider.
#include "presentation/SetInactiveIfDe.h"

namespace hg {

// Hides obj on the first frame if the language code is exactly "de".
void SetInactiveIfDe::OnFirstFrame() {
  if (obj && settings && settings->languageCode == "de") obj->SetActive(false);
}

}  // namespace hg
