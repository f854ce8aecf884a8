// The timer settings screen.
#include "settings/TimersSettingsState.h"

#include "model/Settings.h"
#include "presentation/GameTimerArguments.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Builds the timers screen and keeps it in step with the live settings record. A tap runs a
// handler that hands a new value to a Settings setter and draws nothing itself; the record's
// change events, subscribed in OnFirstFrame, repaint the toggles and captions. The captions hold
// functions that read the record anew at each refresh, so no value is copied into the screen.
// Create has to run first, because it fills the elements, bindings and token rows that the later
// methods use.
TimersSettingsState* TimersSettingsState::Create(Engine& engine, Element* ui, Settings& settings,
                                                 std::vector<TokenKind> tokenKinds) {
  auto* s = CreateComponentObject<TimersSettingsState>(engine, "TimersSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "timersSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  // The same element is looked up twice: here as the toggle that displays the state, and below in
  // BindClick as the button that changes it.
  s->gameTimerEnabledButton = MenuToggle(Child(panel, "gameTimerEnabledButton"));
  s->oneMinWarningEnabledButton = MenuToggle(Child(panel, "oneMinWarningEnabledButton"));
  s->thirtySecWarningEnabledButton = MenuToggle(Child(panel, "thirtySecWarningEnabledButton"));
  s->gameTimerEnabledStringEvent = {
      Child(panel, "gameTimerEnabledText"), "timers_game_timer_enabled",
      [s] { return std::vector{Arg(s->settings->gameTimerEnabled)}; }};
  s->gameTimerStringEvent = {Child(panel, "gameTimerText"), "timers_game_timer",
                             [s] { return GameTimerArguments(*s->settings); }};
  // With no argument function this caption never varies, so its one refresh in OnFirstFrame is
  // enough.
  s->oneMinWarningStringEvent = {Child(panel, "oneMinWarningText"), "timers_one_min_warning"};
  s->thirtySecWarningStringEvent = {Child(panel, "thirtySecWarningText"),
                                    "timers_thirty_sec_warning"};
  s->roleTimerStringEvent = {Child(panel, "roleTimerText"), "timers_role_timer",
                             [s] { return std::vector{Arg(s->settings->roleTimer)}; }};
  BindClick(panel, "gameTimerEnabledButton", [s] { s->OnGameTimerEnabledButtonClicked(); });
  BindClick(panel, "gameTimerAddButton", [s] { s->OnGameTimerAddButtonClicked(); });
  BindClick(panel, "gameTimerSubtractButton", [s] { s->OnGameTimerSubtractButtonClicked(); });
  BindClick(panel, "oneMinWarningEnabledButton", [s] { s->OnOneMinWarningEnabledButtonClicked(); });
  BindClick(panel, "thirtySecWarningEnabledButton",
            [s] { s->OnThirtySecWarningEnabledButtonClicked(); });
  BindClick(panel, "roleTimerAddButton", [s] { s->OnRoleTimerAddButtonClicked(); });
  BindClick(panel, "roleTimerSubtractButton", [s] { s->OnRoleTimerSubtractButtonClicked(); });

  s->answerTokensEnabledButton = MenuToggle(Child(panel, "answerTokensEnabledButton"));
  s->answerTokensEnabledStringEvent = {Child(panel, "answerTokensEnabledText"),
                                       "timers_answer_tokens",
                                       [s] { return std::vector{Arg(s->settings->answerTokens)}; }};
  BindClick(panel, "answerTokensEnabledButton", [s] { s->OnAnswerTokensEnabledButtonClicked(); });
  s->answerTokenCountRows = Child(panel, "answerTokenCountRows");
  // Moved into the member before the loop, because the row functions below outlive this call and
  // index s->tokenKinds; the parameter is empty of use from here on.
  s->tokenKinds = std::move(tokenKinds);
  Element* rowTemplate = Child(panel, "answerTokenCountRowTemplate");
  // One copy of the template per kind, placed inside answerTokenCountRows so that hiding that
  // element hides them all. An empty list, the default, makes no rows.
  for (size_t kind = 0; kind < s->tokenKinds.size(); ++kind) {
    Element* row =
        s->answerTokenCountRows->tree()->Instantiate(*rowTemplate, s->answerTokenCountRows);
    Child(row, "tokenKindText")->BindText(s->tokenKinds[kind].key);
    // `kind` is captured by value, so each row keeps its own index. The count is looked up in
    // TableTokenKinds at that index, which relies on its result having the order and length of
    // tokenKinds.
    s->tokenCountStringEvents.push_back(
        {Child(row, "tokenCountText"), "timers_token_count", [s, kind] {
           return std::vector{Arg(TableTokenKinds(s->tokenKinds, *s->settings)[kind].count)};
         }});
    BindClick(row, "tokenCountSubtractButton",
              [s, kind] { s->OnTokenCountButtonClicked(kind, -1); });
    BindClick(row, "tokenCountAddButton", [s, kind] { s->OnTokenCountButtonClicked(kind, 1); });
  }
  return s;
}

// Subscribes first and then draws everything once, since the events report later changes and not
// the values the record already holds.
void TimersSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onGameTimerEnabledChanged, [this] { OnGameTimerEnabledChanged(); });
  subscriptions.Add(settings->onGameTimerChanged, [this] { OnGameTimerChanged(); });
  subscriptions.Add(settings->onOneMinWarningEnabledChanged,
                    [this] { OnOneMinWarningEnabledChanged(); });
  subscriptions.Add(settings->onThirtySecWarningEnabledChanged,
                    [this] { OnThirtySecWarningEnabledChanged(); });
  subscriptions.Add(settings->onRoleTimerChanged, [this] { OnRoleTimerChanged(); });
  subscriptions.Add(settings->onAnswerTokensChanged, [this] { OnAnswerTokensChanged(); });
  subscriptions.Add(settings->onAnswerTokenCountsChanged, [this] { OnAnswerTokenCountsChanged(); });
  OnGameTimerEnabledChanged();
  gameTimerStringEvent.Refresh();
  oneMinWarningStringEvent.Refresh();
  thirtySecWarningStringEvent.Refresh();
  OnOneMinWarningEnabledChanged();
  OnThirtySecWarningEnabledChanged();
  roleTimerStringEvent.Refresh();
  OnAnswerTokensChanged();
  OnAnswerTokenCountsChanged();
}

// The row captions are not refreshed here; they follow their own event even while hidden, so they
// are current when the rows come back.
void TimersSettingsState::OnAnswerTokensChanged() {
  answerTokensEnabledStringEvent.Refresh();
  answerTokensEnabledButton.SetToggleButtonState(settings->answerTokens);
  // The counts matter only while the tokens are counted.
  answerTokenCountRows->SetActive(settings->answerTokens);
}

// The event does not tell which kind changed, so every row is read again.
void TimersSettingsState::OnAnswerTokenCountsChanged() {
  for (TextBinding& count : tokenCountStringEvents) count.Refresh();
}

void TimersSettingsState::OnAnswerTokensEnabledButtonClicked() {
  settings->SetAnswerTokens(!settings->answerTokens);
}

// Steps from the count the table uses now, not from the content's own count, which goes along as
// the third argument. With 5 on the table and a step of -1 the setter gets 4; no limit is applied
// here.
void TimersSettingsState::OnTokenCountButtonClicked(size_t kind, int step) {
  const int count = TableTokenKinds(tokenKinds, *settings)[kind].count;
  settings->SetAnswerTokenCount(tokenKinds[kind].key, count + step, tokenKinds[kind].count);
}

// The on/off state is an argument of this caption as well as the toggle's state, so both are
// redrawn; the two warnings have fixed captions and redraw just their toggles.
void TimersSettingsState::OnGameTimerEnabledChanged() {
  gameTimerEnabledStringEvent.Refresh();
  gameTimerEnabledButton.SetToggleButtonState(settings->gameTimerEnabled);
}

void TimersSettingsState::OnOneMinWarningEnabledChanged() {
  oneMinWarningEnabledButton.SetToggleButtonState(settings->oneMinWarningEnabled);
}

void TimersSettingsState::OnThirtySecWarningEnabledChanged() {
  thirtySecWarningEnabledButton.SetToggleButtonState(settings->thirtySecWarningEnabled);
}

void TimersSettingsState::OnGameTimerEnabledButtonClicked() {
  settings->SetGameTimerEnabled(!settings->gameTimerEnabled);
}
// The stepped value goes to the setter without a range check here, as in the three other timer
// steps: from 5, the add button asks for 6 and the subtract button for 4.
void TimersSettingsState::OnGameTimerAddButtonClicked() {
  settings->SetGameTimerSettings(settings->gameTimer + 1);
}
void TimersSettingsState::OnGameTimerSubtractButtonClicked() {
  settings->SetGameTimerSettings(settings->gameTimer - 1);
}
void TimersSettingsState::OnOneMinWarningEnabledButtonClicked() {
  settings->SetOneMinWarningEnabled(!settings->oneMinWarningEnabled);
}
void TimersSettingsState::OnThirtySecWarningEnabledButtonClicked() {
  settings->SetThirtySecWarningEnabled(!settings->thirtySecWarningEnabled);
}
void TimersSettingsState::OnRoleTimerAddButtonClicked() {
  settings->SetRoleTimer(settings->roleTimer + 1);
}
void TimersSettingsState::OnRoleTimerSubtractButtonClicked() {
  settings->SetRoleTimer(settings->roleTimer - 1);
}

}  // namespace hg
