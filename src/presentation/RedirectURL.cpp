// Language-dependent link.
#include "presentation/RedirectURL.h"

#include "platform/Platform.h"

namespace hg {

void RedirectURL::Redirect() {
  if (!device) return;
  // Without settings the language counts as not Polish, so URL is opened.
  const bool polish = settings && settings->languageCode == "pl";
  device->OpenUrl(polish ? PL_URL : URL);
}

}  // namespace hg
