// Message panel: show with actions, hide and detach them.
#include "presentation/MessagePanel.h"

namespace hg {

// Shows a message with the caller's actions on its two buttons. Show records the id of each
// listener it adds, and Hide uses those ids to remove just these, leaving other listeners on the
// buttons alone.
void MessagePanel::Show(const std::string& key, Action onOk, Action onCancel, bool okActive,
                        bool cancelActive) {
  Show(key, {}, std::move(onOk), std::move(onCancel), okActive, cancelActive);
}

// Listeners add up: a second Show without Hide between them keeps the earlier actions attached. An
// empty action attaches nothing.
void MessagePanel::Show(const std::string& key, std::vector<std::string> args, Action onOk,
                        Action onCancel, bool okActive, bool cancelActive) {
  key_ = key;
  message->BindText(key, args);
  if (onOk) okListeners_.push_back(okButton->onClick.Add(std::move(onOk)));
  if (onCancel) cancelListeners_.push_back(cancelButton->onClick.Add(std::move(onCancel)));
  okButton->SetActive(okActive);
  cancelButton->SetActive(cancelActive);
  panel->SetActive(true);
}

void MessagePanel::Hide() {
  panel->SetActive(false);
  for (Event<>::Id id : okListeners_) okButton->onClick.Remove(id);
  for (Event<>::Id id : cancelListeners_) cancelButton->onClick.Remove(id);
  okListeners_.clear();
  cancelListeners_.clear();
}

}  // namespace hg
