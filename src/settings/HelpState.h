// The help screen: one long, scrollable text in the selected language (content/help/<code>.txt),
// read afresh on every visit so a language change shows at once.
#pragma once

#include <string>

#include "frame/State.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Ui.h"

namespace hg {

class HelpState : public State {
 public:
  Element* helpPanel = nullptr;
  Element* helpText = nullptr;
  Element* contentRectTransform = nullptr;  // the scroll view holding the text

  // Set by the factory: the help texts, the localization whose selected locale picks the text,
  // and the back key (none: only the buttons go back).
  const Files* files = nullptr;
  const Localization* localization = nullptr;
  Keys* keys = nullptr;

  static HelpState* Create(Engine& engine, Element* ui);

  void OnEnableState() override;
  void OnDisableState() override;
  void OnUpdate() override;
  void OnBackButtonClicked();
  void OnMainButtonClicked();

  // The help text of a language, English when that language has none.
  static std::string LoadHelpText(const Files& files, const std::string& languageCode);
};

}  // namespace hg
