// The shared pieces of the word-list screens.
#include "wordlists/WordListWidgets.h"

#include <charconv>
#include <vector>

#include "model/wordlists/WordRule.h"

namespace hg {

// Without a panel the message is dropped silently, so callers need no check of their own.
void ShowOk(MessagePanel* panel, const std::string& key) {
  if (panel) panel->ShowNotice(key);
}

void WordListScreensLayout::Adopt(Element* root) {
  // Keeps the tree and id rather than the element, so a root destroyed elsewhere is simply not
  // found later. A null root leaves nothing to remove.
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
  // "12a" stores 12 yet returns false, so `out` counts only on true. A leading minus is accepted,
  // a plus or blank is not, and overflow fails.
  auto [ptr, ec] = std::from_chars(begin, end, *out);
  return ec == std::errc() && ptr == end;
}

std::string FirstCharacters(const std::string& text, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes don't count: "éa" cut to one character keeps both bytes of "é".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

std::string PreviewWords(const std::string& wordlist, size_t maxChars) {
  static const char* const kMore = "\u2026";
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= wordlist.size()) {
    size_t end = wordlist.find_first_of(",\n", start);
    if (end == std::string::npos) end = wordlist.size();
    const size_t first = wordlist.find_first_not_of(" \t\r", start);
    // In a blank piece the search runs on into the next piece or finds nothing; either way the
    // piece is skipped.
    if (first < end) {
      const size_t last = wordlist.find_last_not_of(" \t\r", end - 1);
      words.push_back(wordlist.substr(first, last - first + 1));
    }
    start = end + 1;
  }
  std::string preview;
  size_t length = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    // The separator counts too: "cat,horse" needs 3 + 2 + 5 = 10, so a limit of 9 gives "cat…".
    // The closing mark itself is not counted.
    const size_t added = Utf8Length(words[i]) + (i ? 2 : 0);
    if (length + added > maxChars) {
      if (i == 0) return FirstCharacters(words[0], maxChars) + kMore;
      return preview + kMore;
    }
    if (i) preview += ", ";
    preview += words[i];
    length += added;
  }
  return preview;
}

}  // namespace hg
