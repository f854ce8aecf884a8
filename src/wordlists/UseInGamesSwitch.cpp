// The "Use in games" switch: a wish before the first save, the list's enabled state after it.
#include "wordlists/UseInGamesSwitch.h"

#include "presentation/LayoutBinding.h"
#include "wordlists/WordListWidgets.h"

namespace hg {

// The tap handler captures `this`, so the switch must stay at one address for as long as the
// button can call it.
void UseInGamesSwitch::Bind(Element* button, Settings* settings, MessagePanel* messagePanel) {
  toggle_ = MenuToggle(button);
  settings_ = settings;
  messagePanel_ = messagePanel;
  button->onClick.Add([this] { OnClicked(); });
  Refresh();
}

void UseInGamesSwitch::Subscribe(Subscriptions& subscriptions) {
  // Bind supplies the settings, so it has to run first; without them nothing is followed.
  if (!settings_) return;
  subscriptions.Add(settings_->onEnabledCustomListsChanged,
                    [this](const std::string& key, bool enabled) {
                      // A list not stored yet keeps its wish whatever the settings report, and so
                      // does another list's key: with "Animals-1" shown, a change to "Animals-2"
                      // is dropped.
                      if (!stored_ || key != storedKey_.ListKey()) return;
                      on_ = enabled;
                      Refresh();
                    });
}

void UseInGamesSwitch::ShowUnstored(bool on) {
  stored_ = false;
  on_ = on;
  Refresh();
}

void UseInGamesSwitch::ShowStored(const WordListData& stored) {
  stored_ = true;
  storedKey_ = {};
  storedKey_.listname = stored.listname;
  storedKey_.difficulty = stored.difficulty;
  on_ = settings_ && settings_->IsCustomListEnabled(stored);
  Refresh();
}

void UseInGamesSwitch::Adopt(const WordListData& stored, bool on) {
  stored_ = false;  // the toggle below is this switch's own doing
  // The call flips the state, so it is made only on a difference; an enabled list with `on` true
  // would otherwise end up disabled.
  if (settings_ && settings_->IsCustomListEnabled(stored) != on)
    settings_->ToggleCustomList(stored);
  ShowStored(stored);
}

void UseInGamesSwitch::OnClicked() {
  if (!IsStored()) {
    on_ = !on_;
    Refresh();
    return;
  }
  if (!settings_) return;
  // Refuses only when this list is the one still enabled; on_ then stays as it was.
  if (settings_->IsCustomListEnabled(storedKey_) && settings_->EnabledListsCount() == 1) {
    ShowOk(messagePanel_, "word_list_minimum");
    return;
  }
  settings_->ToggleCustomList(storedKey_);  // the subscription shows the new state
}

void UseInGamesSwitch::Refresh() const {
  if (toggle_.button) toggle_.SetToggleButtonState(on_);
}

}  // namespace hg
