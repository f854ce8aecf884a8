// Small pieces the word-list screens share: the checkmark look of a list or language entry, the
// screens' message panel (a key, OK and maybe Cancel), the layout component that owns the screens'
// UI, and text helpers (reading a difficulty, cutting text at a character boundary).
#pragma once

#include <functional>
#include <string>

#include "frame/Event.h"
#include "frame/Object.h"
#include "platform/Ui.h"

namespace hg {

// An entry's checkmark: the mark is drawn only when checked; mark and label take the colour of
// the state.
struct ListCheckmark {
  Element* checkmarkImage = nullptr;
  Element* labelText = nullptr;
  Color checkedColor{1, 1, 1, 1};
  Color uncheckedColor{0.55f, 0.55f, 0.55f, 1};
  bool checked = false;
  void SetCheckmarkState(bool state);
};

// The modal message of the word-list screens. Show binds the message to a string-table key and
// attaches the actions; Hide hides it and detaches every action Show added.
class ListMessagePanel {
 public:
  Element* panel = nullptr;
  Element* message = nullptr;
  Element* okButton = nullptr;
  Element* cancelButton = nullptr;

  void Show(const std::string& key, std::function<void()> onOk, std::function<void()> onCancel,
            bool okButtonActive, bool cancelButtonActive);
  // A message with only OK, which hides it.
  void ShowOk(const std::string& key);
  void Hide();
  bool IsShown() const { return panel && panel->active(); }
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
  std::vector<Event<>::Id> okIds_, cancelIds_;
};

// Owns the UI the screens were built in, and removes it with the scene.
class WordListScreensLayout : public Component {
 public:
  Element* root = nullptr;
  ~WordListScreensLayout() override;
};

// A decimal text as an integer; false for anything else (blanks, signs only, trailing text).
bool ParseInt(const std::string& text, int* out);
// The first `maxChars` characters of a UTF-8 text (never cutting a character in two).
std::string FirstCharacters(const std::string& text, size_t maxChars);

}  // namespace hg
