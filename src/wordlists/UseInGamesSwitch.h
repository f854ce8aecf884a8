// The "Use in games" switch on a list's own screen (the editor, a community list's view). Until
// the list is stored it only holds what its first save will do (on unless switched off); once the
// list is stored it switches the list in the settings at once, as its checkmark on My lists does,
// and follows a change made elsewhere. The last enabled list is not switched off.
#pragma once

#include <string>

#include "model/Settings.h"
#include "model/wordlists/WordListData.h"
#include "presentation/MessagePanel.h"
#include "presentation/Subscriptions.h"
#include "presentation/ToggleButton.h"

namespace hg {

class UseInGamesSwitch {
 public:
  // The switch's button (its taps come here) and the live settings. Call once, when the screen is
  // built.
  void Bind(Element* button, Settings* settings, MessagePanel* messagePanel);
  // Follows the settings' enabled custom lists, for the screen's life.
  void Subscribe(Subscriptions& subscriptions);

  // A list not stored yet: the switch shows what its first save will do.
  void ShowUnstored(bool on = true);
  // A stored list: the switch shows and changes its enabled state.
  void ShowStored(const WordListData& stored);
  // After a save: the stored list is enabled or not as `on` says, and the switch now shows it.
  void Adopt(const WordListData& stored, bool on);

  bool IsOn() const { return on_; }
  bool IsStored() const { return stored_; }
  void OnClicked();

 private:
  void Refresh() const;
  ToggleButton toggle_;
  Settings* settings_ = nullptr;
  MessagePanel* messagePanel_ = nullptr;
  bool stored_ = false;
  WordListData storedKey_;  // the stored list's name and difficulty: its key in the settings
  bool on_ = true;
};

}  // namespace hg
