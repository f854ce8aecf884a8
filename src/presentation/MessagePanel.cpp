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

void MessagePanel::Show(const std::string& key, std::vector<std::string> args, Action onOk,
                        Action onCancel, bool okActive, bool cancelActive) {
  key_ = key;
  notice_ = false;
  message->BindText(key, args);
  if (onOk) okListeners_.push_back(okButton->onClick.Add(std::move(onOk)));
  if (onCancel) cancelListeners_.push_back(cancelButton->onClick.Add(std::move(onCancel)));
  okButton->SetActive(okActive);
  cancelButton->SetActive(cancelActive);
  panel->SetActive(true);
}

void MessagePanel::ShowNotice(const std::string& key) {
  Show(
      key, [this] { Hide(); }, nullptr, true, false);
  notice_ = true;
}

void MessagePanel::Hide() {
  panel->SetActive(false);
  for (Event<>::Id id : okListeners_) okButton->onClick.Remove(id);
  for (Event<>::Id id : cancelListeners_) cancelButton->onClick.Remove(id);
  okListeners_.clear();
  cancelListeners_.clear();
}

// Runs before the screens' updates (the panel is made before them), so a back step taken here is
// not seen by the screen behind. The rest of a press that closed the box is the box's too: a key
// held for a few frames would otherwise go on to walk the screen behind back.
void MessagePanel::OnUpdate() {
  if (!keys) return;
  if (backPressTaken_) {
    backPressTaken_ = keys->IsHeld(Key::Back);
    if (backPressTaken_) keys->TakeBackStep();
    return;
  }
  if (!IsShown() || !keys->TakeBackStep()) return;
  backPressTaken_ = true;
  if (cancelButton->active())
    cancelButton->Click();
  else if (notice_)
    okButton->Click();
}

}  // namespace hg
