// The shared pieces of the word-list screens.
#include "wordlists/WordListWidgets.h"

#include <charconv>

namespace hg {

void ShowOk(MessagePanel* panel, const std::string& key) {
  if (panel) panel->ShowNotice(key);
}

void WordListScreensLayout::Adopt(Element* root) {
  tree_ = root ? root->tree() : nullptr;
  id_ = root ? root->id() : -1;
}

Element* WordListScreensLayout::root() const {
  return tree_ ? tree_->FindById(id_) : nullptr;
}

WordListScreensLayout::~WordListScreensLayout() {
  if (Element* e = root()) e->Destroy();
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
