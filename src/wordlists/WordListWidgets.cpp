// The shared pieces of the word-list screens.
#include "wordlists/WordListWidgets.h"

#include <charconv>

#include "frame/Hushgrove.h"

namespace hg {

void ListCheckmark::SetCheckmarkState(bool state) {
  checked = state;
  const Color& color = state ? checkedColor : uncheckedColor;
  if (checkmarkImage) {
    checkmarkImage->SetActive(state);
    checkmarkImage->SetColor(color);
  }
  if (labelText) labelText->SetColor(color);
}

void ListMessagePanel::Show(const std::string& key, std::function<void()> onOk,
                            std::function<void()> onCancel, bool okButtonActive,
                            bool cancelButtonActive) {
  key_ = key;
  if (message) {
    if (Hushgrove* root = Hushgrove::Instance()) {
      LocalizedString s = root->GetLocalizedString(key);
      message->BindText(s.tableEntry, s.arguments);
    } else {
      message->BindText(key);
    }
  }
  if (okButton && onOk) okIds_.push_back(okButton->onClick.Add(std::move(onOk)));
  if (cancelButton && onCancel)
    cancelIds_.push_back(cancelButton->onClick.Add(std::move(onCancel)));
  if (okButton) okButton->SetActive(okButtonActive);
  if (cancelButton) cancelButton->SetActive(cancelButtonActive);
  if (panel) panel->SetActive(true);
}

void ListMessagePanel::ShowOk(const std::string& key) {
  Show(
      key, [this] { Hide(); }, nullptr, true, false);
}

void ListMessagePanel::Hide() {
  if (panel) panel->SetActive(false);
  for (Event<>::Id id : okIds_)
    if (okButton) okButton->onClick.Remove(id);
  for (Event<>::Id id : cancelIds_)
    if (cancelButton) cancelButton->onClick.Remove(id);
  okIds_.clear();
  cancelIds_.clear();
}

WordListScreensLayout::~WordListScreensLayout() {
  if (root) root->Destroy();
}

bool ParseInt(const std::string& text, int* out) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, *out);
  return ec == std::errc() && ptr == end;
}

std::string FirstCharacters(const std::string& text, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

}  // namespace hg
