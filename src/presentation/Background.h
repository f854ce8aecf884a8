// The logo on a screen background: it follows the edition, and the languages with a logo of their
// own ("pl", "hu"). Needs five logo images: Classic, Base, Deluxe, Pellacorn (also "pl"), "hu".
#pragma once

#include <string>
#include <vector>

#include "frame/Object.h"
#include "model/Settings.h"
#include "platform/Ui.h"
#include "presentation/Subscriptions.h"

namespace hg {

class Background : public Component {
 public:
  Element* logoImage = nullptr;
  std::vector<std::string> logoSprites;
  Settings* settings = nullptr;  // the live record, set by the scene factory

  void OnFirstFrame() override;
  void ChooseLogo();

 private:
  Subscriptions subscriptions_;
};

}  // namespace hg
