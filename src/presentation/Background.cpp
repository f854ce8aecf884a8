// Background logo by edition and language.
#include "presentation/Background.h"

namespace hg {

// Chooses the logo on the first frame and again whenever the edition or language changes. A
// language with its own logo wins over the edition, so "pl" gives index 3 under any edition.
void Background::OnFirstFrame() {
  if (settings) {
    subscriptions_.Add(settings->onEditionChanged, [this] { ChooseLogo(); });
    subscriptions_.Add(settings->onLanguageCodeChanged, [this] { ChooseLogo(); });
  }
  ChooseLogo();
}

void Background::ChooseLogo() {
  size_t index;
  const std::string language = settings ? settings->languageCode : std::string();
  if (language == "pl")
    index = 3;
  else if (language == "hu")
    index = 4;
  else
    index = static_cast<size_t>(Index(settings ? settings->edition : Edition::Base));
  // With too few sprites for the index, the current logo stays.
  if (index < logoSprites.size()) logoImage->SetSprite(logoSprites[index]);
}

}  // namespace hg
