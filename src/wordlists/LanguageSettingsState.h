// The language screen: one checkmark button per locale that the localization service offers and
// the deployment enables. Picking one switches the service's locale, waits for the switch and
// then records the code in the settings, which moves the list selection and edition along.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Localization.h"
#include "settings/SettingsState.h"
#include "wordlists/WordListWidgets.h"

namespace hg {

class LanguageSettingsState : public SettingsState {
 public:
  Element* languageButtonTemplate = nullptr;
  Element* content = nullptr;
  Element* loadingPanel = nullptr;
  std::vector<std::string> enabledLanguages;  // locale codes, from the deployment config
  Localization* localization = nullptr;       // the service it switches, set by the factory
  std::map<std::string, CheckmarkButton> languageButtons;
  bool localeChanged = false;
  // How long a switch the service never reports is waited for (frame time).
  float localeChangeTimeoutSeconds = 10;

  void OnCreate() override;
  void OnFirstFrame() override;
  void SpawnLanguageButtons();
  void SpawnLanguageButton(const Locale& locale);
  void OnLanguageButtonClicked(const Locale& locale);
  Routine ChangeLocale(Locale locale);
  void OnLanguageCodeChanged();
  void OnSelectedLocaleChanged();
  void OnDisableState() override;
  // Waits while a switch runs (the loading panel covers the buttons; the back key waits as well):
  // leaving would stop the switch before the settings record the new code.
  void OnBackButtonClicked() override;

  // A locale's display name with everything from the first "(" to the last ")" removed.
  static std::string ButtonLabel(const std::string& displayName);

 private:
  bool switching_ = false;
};

}  // namespace hg
