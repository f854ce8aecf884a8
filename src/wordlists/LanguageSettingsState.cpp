// Language buttons, the locale switch and its wait.
#include "wordlists/LanguageSettingsState.h"

#include <algorithm>

#include "frame/Engine.h"
#include "platform/Log.h"
#include "presentation/LayoutBinding.h"

namespace hg {

void LanguageSettingsState::OnCreate() {
  SettingsState::OnCreate();
  loadingPanel->SetActive(false);
}

void LanguageSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  SpawnLanguageButtons();
  subscriptions.Add(settings->onLanguageCodeChanged, [this] { OnLanguageCodeChanged(); });
  // The service may be torn down before the screens, so this listener is not removed: it checks
  // that the screen still exists instead.
  localization->onSelectedLocaleChanged.Add([this, alive = object()->aliveToken()] {
    if (*alive) OnSelectedLocaleChanged();
  });
}

void LanguageSettingsState::OnDisableState() {
  SettingsState::OnDisableState();
  // Leaving ends a running switch's routine; its panel must not be found shown on return.
  switching_ = false;
  loadingPanel->SetActive(false);
}

void LanguageSettingsState::OnBackButtonClicked() {
  if (!switching_) GoTo("OtherSettingsState");
}

std::string LanguageSettingsState::ButtonLabel(const std::string& displayName) {
  // The pattern \(.*\) per line ('.' stops at a line feed): the first "(" that has a ")" after it
  // on its line, up to the last ")" of that line.
  std::string out;
  size_t start = 0;
  while (start <= displayName.size()) {
    size_t end = displayName.find('\n', start);
    if (end == std::string::npos) end = displayName.size();
    std::string line = displayName.substr(start, end - start);
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open)
      line.erase(open, close - open + 1);
    out += line;
    if (end == displayName.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

void LanguageSettingsState::SpawnLanguageButtons() {
  for (const Locale& locale : localization->AvailableLocales())
    if (std::find(enabledLanguages.begin(), enabledLanguages.end(), locale.code) !=
        enabledLanguages.end())
      SpawnLanguageButton(locale);
}

void LanguageSettingsState::SpawnLanguageButton(const Locale& locale) {
  Element* e = content->tree()->Instantiate(*languageButtonTemplate, content);
  CheckmarkButton checkmark;
  checkmark.checkmarkImage = Child(e, "checkmarkImage");
  checkmark.labelText = Child(e, "labelText");
  checkmark.labelText->SetText(ButtonLabel(locale.name));
  checkmark.SetCheckmarkState(locale.code == localization->SelectedLocale());
  e->onClick.Add([this, locale] { OnLanguageButtonClicked(locale); });
  languageButtons[locale.code] = checkmark;
}

void LanguageSettingsState::OnLanguageButtonClicked(const Locale& locale) {
  if (localization->SelectedLocale() == locale.code) return;
  StartRoutine(ChangeLocale(locale));
}

Routine LanguageSettingsState::ChangeLocale(Locale locale) {
  Localization& localization = *this->localization;
  loadingPanel->SetActive(true);
  switching_ = true;
  localeChanged = false;
  co_await NextFrame{};
  localization.SetSelectedLocale(locale.code);
  // A switch the service never reports would leave the loading panel up for ever.
  float waited = 0;
  while (!localeChanged && waited < localeChangeTimeoutSeconds) {
    co_await NextFrame{};
    waited += engine().time().deltaTime;
  }
  if (localeChanged) {
    settings->SetLanguageCode(localization.SelectedLocale(), records->content().builtinLists);
  } else {
    log::Warning("The language did not change to " + locale.code + " within " +
                 std::to_string(static_cast<int>(localeChangeTimeoutSeconds)) +
                 " seconds; keeping " + settings->languageCode);
  }
  loadingPanel->SetActive(false);
  switching_ = false;
}

void LanguageSettingsState::OnLanguageCodeChanged() {
  const std::string selected = localization->SelectedLocale();
  for (auto& [code, checkmark] : languageButtons) checkmark.SetCheckmarkState(code == selected);
}

void LanguageSettingsState::OnSelectedLocaleChanged() {
  localeChanged = true;
}

}  // namespace hg
