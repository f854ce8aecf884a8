// The modal confirmation panel of the menu screens: a message by string-table key, an OK and a
// cancel button. Show attaches the caller's actions; the panel never closes itself, each action
// ends with Hide(), which also detaches every action Show attached.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/Object.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace hg {

class MessagePanel : public Component {
 public:
  using Action = std::function<void()>;

  Element* panel = nullptr;
  Element* okButton = nullptr;
  Element* cancelButton = nullptr;
  Element* message = nullptr;  // its localized text binding is the message

  void Show(const std::string& key, Action onOkButtonClicked, Action onCancelButtonClicked,
            bool okButtonActive, bool cancelButtonActive);
  void Show(const std::string& key, std::vector<std::string> args, Action onOkButtonClicked,
            Action onCancelButtonClicked, bool okButtonActive, bool cancelButtonActive);
  void Hide();

  bool IsShown() const { return panel->active(); }
  // The key of the message last shown.
  const std::string& messageKey() const { return key_; }

 private:
  std::string key_;
  std::vector<Event<>::Id> okListeners_;
  std::vector<Event<>::Id> cancelListeners_;
};

}  // namespace hg
