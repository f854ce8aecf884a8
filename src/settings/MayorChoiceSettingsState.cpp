// The Mayor's word-choice screen.
#include "settings/MayorChoiceSettingsState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Shows and edits how the Mayor's words are offered. Clicks never touch the widgets directly: they
// write to the settings, and the handlers subscribed in OnFirstFrame redraw the number, the three
// checkmarks and the colour toggle from the stored values. That keeps the screen right when a
// setting changes from elsewhere, too.
MayorChoiceSettingsState* MayorChoiceSettingsState::Create(Engine& engine, Element* ui,
                                                           Settings& settings) {
  auto* s = CreateComponentObject<MayorChoiceSettingsState>(engine, "MayorChoiceSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "mayorChoiceSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  // The lambda reads numberOfWords when the text is refreshed, not when it is bound, so Refresh is
  // enough to show a new number.
  s->numberOfWordsStringEvent = {Child(panel, "numberOfWordsText"), "mayorchoice_number_of_words",
                                 [s] { return std::vector{Arg(s->settings->numberOfWords)}; }};
  s->showAllWordsButton = MenuCheckmark(Child(panel, "showAllWordsButton"));
  s->noProperNounsButton = MenuCheckmark(Child(panel, "noProperNounsButton"));
  s->onlyProperNounsButton = MenuCheckmark(Child(panel, "onlyProperNounsButton"));
  s->colorCodeWordsEnabledButton = MenuToggle(Child(panel, "colorCodeWordsButton"));
  // From a stored 5 the two buttons request 6 and 4; no limit is applied on this side of
  // SetNumberOfWords.
  BindClick(panel, "numberOfWordsAddButton", [s] { s->OnNumberOfWordsAddButtonClicked(); });
  BindClick(panel, "numberOfWordsSubtractButton",
            [s] { s->OnNumberOfWordsSubtractButtonClicked(); });
  BindClick(panel, "showAllWordsButton", [s] { s->OnShowAllWordsButtonClicked(); });
  BindClick(panel, "noProperNounsButton", [s] { s->OnNoProperNounsButtonClicked(); });
  BindClick(panel, "onlyProperNounsButton", [s] { s->OnOnlyProperNounsButtonClicked(); });
  BindClick(panel, "colorCodeWordsButton", [s] { s->OnColorCodeWordsButtonClicked(); });
  return s;
}

void MayorChoiceSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onNumberOfWordsChanged, [this] { OnNumberOfWordsChanged(); });
  subscriptions.Add(settings->onWordChoiceChanged, [this] { OnWordChoiceChanged(); });
  subscriptions.Add(settings->onColorCodeWordsEnabledChanged,
                    [this] { OnColorCodeWordsEnabledChanged(); });
  // Subscribing does not draw anything, so the stored values are put on screen once here.
  numberOfWordsStringEvent.Refresh();
  OnWordChoiceChanged();
  OnColorCodeWordsEnabledChanged();
}

void MayorChoiceSettingsState::OnWordChoiceChanged() {
  // All three rows are set from one value, which unchecks the old choice as well: NoProperNouns
  // gives off, on, off.
  const WordChoice c = settings->wordChoice;
  showAllWordsButton.SetCheckmarkState(c == WordChoice::AllWords);
  noProperNounsButton.SetCheckmarkState(c == WordChoice::NoProperNouns);
  onlyProperNounsButton.SetCheckmarkState(c == WordChoice::OnlyProperNouns);
}

void MayorChoiceSettingsState::OnColorCodeWordsEnabledChanged() {
  colorCodeWordsEnabledButton.SetToggleButtonState(settings->colorCodeWordsEnabled);
}

}  // namespace hg
