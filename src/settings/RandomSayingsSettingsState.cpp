// The random sayings screen.
#include "settings/RandomSayingsSettingsState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Links three adjustable values, for word notes, congratulations and failures, to their captions
// and their add and subtract buttons. All three follow the same pattern: a binding that reads the
// setting when refreshed, two clicks bound to handlers, and a change event. OnFirstFrame joins the
// events to the handlers, so it relies on the bindings made in Create.
RandomSayingsSettingsState* RandomSayingsSettingsState::Create(Engine& engine, Element* ui,
                                                               Settings& settings) {
  auto* s = CreateComponentObject<RandomSayingsSettingsState>(engine, "RandomSayingsSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "randomSayingsSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  // Wraps the value in a one-element vector, the form in which the binding takes its text
  // arguments. The value is read through s at refresh time; a copy taken here would keep showing
  // the old number.
  s->randomWordNotesStringEvent = {Child(panel, "randomWordNotesText"), "sayings_word_notes",
                                   [s] { return std::vector{Arg(s->settings->randomWordNotes)}; }};
  s->randomCongratsStringEvent = {Child(panel, "randomCongratsText"), "sayings_congrats",
                                  [s] { return std::vector{Arg(s->settings->randomCongrats)}; }};
  s->randomFailStringEvent = {Child(panel, "randomFailText"), "sayings_fail",
                              [s] { return std::vector{Arg(s->settings->randomFail)}; }};
  BindClick(panel, "randomWordNotesAddButton", [s] { s->OnRandomWordNodesAddButtonClicked(); });
  BindClick(panel, "randomWordNotesSubtractButton",
            [s] { s->OnRandomWordNotesSubtractButtonClicked(); });
  BindClick(panel, "randomCongratsAddButton", [s] { s->OnRandomCongratsAddButtonClicked(); });
  BindClick(panel, "randomCongratsSubtractButton",
            [s] { s->OnRandomCongratsSubtractButtonclicked(); });
  BindClick(panel, "randomFailAddButton", [s] { s->OnRandomFailAddButtonClicked(); });
  BindClick(panel, "randomFailSubtractButton", [s] { s->OnRandomFailSubtractButtonClicked(); });
  return s;
}

void RandomSayingsSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  // One subscription for each value, so a change to one leaves the other two captions alone.
  subscriptions.Add(settings->onRandomWordNotesChanged, [this] { OnRandomWordNotesChanged(); });
  subscriptions.Add(settings->onRandomCongratsChanged, [this] { OnRandomCongratsChanged(); });
  subscriptions.Add(settings->onRandomFailChanged, [this] { OnRandomFailChanged(); });
  // Runs each handler once for the values already stored; otherwise the captions would wait for
  // the first change.
  OnRandomWordNotesChanged();
  OnRandomCongratsChanged();
  OnRandomFailChanged();
}

}  // namespace hg
