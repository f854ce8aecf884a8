// The settings hub: the edition choice (shown for English only) and the buttons to the help, audio,
// timer, word-list and other settings screens. Leaving it fades its panel out and makes it inert
// instead of hiding it; the screen shown next takes the touches.
#pragma once

#include "frame/State.h"
#include "model/Settings.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Ui.h"
#include "presentation/MessagePanel.h"
#include "presentation/Subscriptions.h"
#include "presentation/TextBinding.h"

namespace hg {

class MainSettingsState : public State {
 public:
  Element* settingsPanel = nullptr;
  Element* editionsRectTransform = nullptr;  // the row of edition buttons
  Element* classicEditionButton = nullptr;
  Element* baseEditionButton = nullptr;
  Element* deluxeEditionButton = nullptr;
  Element* settingsRectTransform = nullptr;  // the category buttons below the edition row
  MessagePanel* messagePanel = nullptr;
  Element* canvasGroup = nullptr;           // the whole screen
  Element* learnMoreCanvasGroup = nullptr;  // the learn-more area
  TextBinding audioSettingsStringEvent, timerSettingsStringEvent, wordListsSettingsStringEvent,
      otherSettingsStringEvent;

  // Builds the screen from the menu layout.
  // Set by the factory: the localization (the edition row is shown in English only) and the back
  // key (none: only the button goes back).
  const Localization* localization = nullptr;
  Keys* keys = nullptr;

  static MainSettingsState* Create(Engine& engine, Element* ui, Settings& settings,
                                   MessagePanel* messagePanel);

  void OnEnableState() override;
  void OnDisableState() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  void OnEditionChanged();
  void OnClassicEditionButtonClicked() { AskForEdition(Edition::Classic); }
  void OnBaseEditionButtonClicked() { AskForEdition(Edition::Base); }
  void OnDeluxeEditionButtonClicked() { AskForEdition(Edition::Deluxe); }
  void SetClassicEdition() { SetEdition(Edition::Classic); }
  void SetBaseEdition() { SetEdition(Edition::Base); }
  void SetDeluxeEdition() { SetEdition(Edition::Deluxe); }

  void OnBackButtonClicked() { GoTo("MainState"); }
  void OnHelpButtonClicked() { GoTo("HelpState"); }
  void OnAudioEditButtonClicked() { GoTo("AudioSettingsState"); }
  void OnTimersEditButtonClicked() { GoTo("TimersSettingsState"); }
  void OnWordListsEditButtonClicked() { GoTo("WordListsSettingsState"); }
  void OnOtherEditButtonClicked() { GoTo("OtherSettingsState"); }

  // The class of the category list: it starts below the edition row while that row is shown.
  static constexpr const char* kCategoriesClass = "settings-categories";
  static constexpr const char* kCategoriesBelowEditionsClass = "settings-categories below-editions";

 private:
  void AskForEdition(Edition edition);
  void SetEdition(Edition edition);
  void GoTo(const std::string& stateName);
  Settings* settings = nullptr;
  Subscriptions subscriptions_;
};

}  // namespace hg
