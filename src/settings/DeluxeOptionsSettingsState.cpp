// The Deluxe options screen.
#include "settings/DeluxeOptionsSettingsState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Connects one settings panel to the shared Settings object in both directions. Create looks up
// the panel's elements and gives each click a lambda that ends in a Settings setter, so a click
// handler draws nothing itself. OnFirstFrame then subscribes to the matching change events, whose
// handlers redraw the captions and toggles from the stored values. Create has to run first,
// because the handlers use the bindings and buttons it fills in.
DeluxeOptionsSettingsState* DeluxeOptionsSettingsState::Create(Engine& engine, Element* ui,
                                                               Settings& settings) {
  auto* s = CreateComponentObject<DeluxeOptionsSettingsState>(engine, "DeluxeOptionsSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "deluxeOptionsSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  // The lambda keeps the pointer s and reads the setting when it runs, not here. Once
  // fortuneTellerLetters has gone from 2 to 3, the next refresh therefore passes 3.
  s->fortuneTellerLettersStringEvent = {
      Child(panel, "fortuneTellerLettersText"), "deluxe_fortune_letters",
      [s] { return std::vector{Arg(s->settings->fortuneTellerLetters)}; }};
  s->lettersAutoIncreaseEnabledButton =
      MenuToggle(Child(panel, "lettersAutoIncreaseEnabledButton"));
  s->lettersAutoIncreaseEnabledStringEvent = {
      Child(panel, "lettersAutoIncreaseEnabledText"), "deluxe_auto_increase",
      [s] { return std::vector{Arg(s->settings->lettersAutoIncreaseEnabled)}; }};
  s->lossesInARowStringEvent = {Child(panel, "lossesInARowText"), "deluxe_losses_in_a_row",
                                [s] { return std::vector{Arg(s->settings->LossesInARow())}; }};
  s->lettersNextGameStringEvent = {
      Child(panel, "lettersNextGameText"), "deluxe_letters_next_game",
      [s] { return std::vector{Arg(s->settings->LettersNextGame())}; }};
  // The reset button keeps its own face; only its opacity says whether the increase is on.
  s->resetLossesButton = MenuToggle(Child(panel, "resetLossesButton"));
  // Has to follow the MenuToggle assignment, which replaces the whole ToggleButton, sprites
  // included. With the same sprite for both states, switching the toggle cannot change the
  // picture.
  s->resetLossesButton.enabledSprite = s->resetLossesButton.disabledSprite =
      s->resetLossesButton.button->sprite();
  BindClick(panel, "fortuneTellerLettersAddButton",
            [s] { s->OnFortuneTellerLettersAddButtonClicked(); });
  BindClick(panel, "fortuneTellerLettersSubtractButton",
            [s] { s->OnFortuneTellerLettersSubtractButtonClicked(); });
  BindClick(panel, "lettersAutoIncreaseEnabledButton",
            [s] { s->OnLettersAutoIncreaseEnabledButtonClicked(); });
  BindClick(panel, "resetLossesButton", [s] { s->OnResetLossesButtonClicked(); });
  return s;
}

void DeluxeOptionsSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onFortuneTellerLettersChanged,
                    [this] { OnFortuneTellerLettersChanged(); });
  subscriptions.Add(settings->onLettersAutoIncreaseEnabledChanged,
                    [this] { OnLettersAutoIncreaseEnabledChanged(); });
  subscriptions.Add(settings->onLossesInARowChanged, [this] { OnLossesInARowChanged(); });
  subscriptions.Add(settings->onLettersNextGameChanged, [this] { OnLettersNextGameChanged(); });
  // Draws the stored values once, as the screen can open before any setting has changed.
  OnFortuneTellerLettersChanged();
  OnLettersAutoIncreaseEnabledChanged();
  OnLossesInARowChanged();
  OnLettersNextGameChanged();
}

// One flag drives the caption and two toggles: with the increase off, both buttons get false,
// though the reset button's click stays bound.
void DeluxeOptionsSettingsState::OnLettersAutoIncreaseEnabledChanged() {
  lettersAutoIncreaseEnabledStringEvent.Refresh();
  const bool on = settings->lettersAutoIncreaseEnabled;
  lettersAutoIncreaseEnabledButton.SetToggleButtonState(on);
  resetLossesButton.SetToggleButtonState(on);
}

}  // namespace hg
