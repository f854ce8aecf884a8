// The modal confirmation panel of the menu screens: a message by string-table key, an OK and a
// cancel button. Show attaches the caller's actions; the panel never closes itself, each action
// ends with Hide(), which also detaches every action Show attached. While it is shown the back
// key belongs to it and no screen behind takes a step: a back step works its cancel button where
// it has one, and the OK of a notice (ShowNotice: OK only closes it); an OK that goes on (the
// volume warning's starts the game) is left to a tap.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/Object.h"
#include "platform/Event.h"
#include "platform/Keys.h"
#include "platform/Ui.h"

namespace hg {

class MessagePanel : public Component {
 public:
  using Action = std::function<void()>;

  Element* panel = nullptr;
  Element* okButton = nullptr;
  Element* cancelButton = nullptr;
  Element* message = nullptr;  // its localized text binding is the message
  Keys* keys = nullptr;

  void Show(const std::string& key, Action onOkButtonClicked, Action onCancelButtonClicked,
            bool okButtonActive, bool cancelButtonActive);
  void Show(const std::string& key, std::vector<std::string> args, Action onOkButtonClicked,
            Action onCancelButtonClicked, bool okButtonActive, bool cancelButtonActive);
  // A message with OK alone, which only closes it.
  void ShowNotice(const std::string& key);
  void Hide();
  void OnUpdate() override;

  bool IsShown() const { return panel->active(); }
  // The key of the message last shown.
  const std::string& messageKey() const { return key_; }

 private:
  std::string key_;
  bool notice_ = false;
  bool backPressTaken_ = false;  // a back press the box took, until it is released
  std::vector<Event<>::Id> okListeners_;
  std::vector<Event<>::Id> cancelListeners_;
};

}  // namespace hg
