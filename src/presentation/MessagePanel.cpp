// Message panel: show with actions, hide and detach them.
#include "presentation/MessagePanel.h"

namespace hg {

void MessagePanel::Show(const std::string& key, Action onOk, Action onCancel, bool okActive,
                        bool cancelActive) {
  Show(key, {}, std::move(onOk), std::move(onCancel), okActive, cancelActive);
}

void MessagePanel::Show(const std::string& key, std::vector<std::string> args, Action onOk,
                        Action onCancel, bool okActive, bool cancelActive) {
  key_ = key;
  if (message) {
    message->BindText(key, args);
  }
  if (onOk && okButton) okListeners_.push_back(okButton->onClick.Add(std::move(onOk)));
  if (onCancel && cancelButton)
    cancelListeners_.push_back(cancelButton->onClick.Add(std::move(onCancel)));
  if (okButton) okButton->SetActive(okActive);
  if (cancelButton) cancelButton->SetActive(cancelActive);
  if (panel) panel->SetActive(true);
}

void MessagePanel::Hide() {
  if (panel) panel->SetActive(false);
  for (Event<>::Id id : okListeners_)
    if (okButton) okButton->onClick.Remove(id);
  for (Event<>::Id id : cancelListeners_)
    if (cancelButton) cancelButton->onClick.Remove(id);
  okListeners_.clear();
  cancelListeners_.clear();
}

}  // namespace hg
