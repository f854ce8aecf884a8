// Small pieces the word-list screens share: an OK-only message, the component that owns the
// screens' UI, and text helpers (reading a difficulty, cutting text at a character boundary).
#pragma once

#include <functional>
#include <string>

#include "frame/Object.h"
#include "platform/Event.h"
#include "platform/Ui.h"
#include "presentation/CheckmarkButton.h"
#include "presentation/MessagePanel.h"

namespace hg {

// Shows a message with only an OK button, which hides it.
void ShowOk(MessagePanel* panel, const std::string& key);

// Owns the UI the screens were built in and removes it with the scene. The UI may sit inside
// another document's tree (the menu's screen area), which can be torn down first; so the element
// is looked up by id and removed only while it is still in the tree.
class WordListScreensLayout : public Component {
 public:
  void Adopt(Element* root);
  Element* root() const;
  ~WordListScreensLayout() override;

 private:
  UiTree* tree_ = nullptr;
  int id_ = -1;
};

// A decimal text as an integer; false for anything else (blanks, signs only, trailing text).
bool ParseInt(const std::string& text, int* out);
// The first `maxChars` characters of a UTF-8 text (never cutting a character in two).
std::string FirstCharacters(const std::string& text, size_t maxChars);
// A preview of a list's words (split at commas and line feeds, trimmed, blanks skipped): whole
// words joined by ", " so that a line breaks between words, as many as fit in `maxChars`
// characters, and "…" at the end only when words were left out. A first word longer than the
// whole preview is cut.
std::string PreviewWords(const std::string& wordlist, size_t maxChars);

}  // namespace hg
