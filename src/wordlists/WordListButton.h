// The button that stands for one list on the built-in, custom and community screens: the list's
// name, one difficulty mark per difficulty, and (custom lists) edit and delete controls shown in
// edit mode. Built from a template copy; the element itself belongs to the screen's content area.
#pragma once

#include <array>
#include <memory>

#include "model/Content.h"
#include "model/Enums.h"
#include "model/wordlists/WordListData.h"
#include "platform/Event.h"
#include "platform/Ui.h"
#include "wordlists/WordListWidgets.h"

namespace hg {

class WordListButton {
 public:
  // Finds the parts by name in the copy: listButton (the clickable part), listNameText,
  // difficultyEasy..difficultyRidiculous, which every list template has; controls, editButton,
  // deleteButton (custom lists only) and checkmarkImage (not on community lists). The controls sit
  // beside the clickable part, so making it unclickable leaves them usable.
  explicit WordListButton(Element* element);
  ~WordListButton();
  WordListButton(const WordListButton&) = delete;
  WordListButton& operator=(const WordListButton&) = delete;

  Element* element = nullptr;
  Element* button = nullptr;
  Element* listNameText = nullptr;
  std::array<Element*, kDifficultyCount> difficulties{};
  Element* controls = nullptr;
  Element* editButton = nullptr;
  Element* deleteButton = nullptr;
  CheckmarkButton checkmark;

  Event<WordListButton*> onClick, onEditButtonClick, onDeleteButtonClick;

  const std::shared_ptr<WordListData>& GetWordListData() const { return wordListData_; }
  void SetWordListData(std::shared_ptr<WordListData> data);
  const BuiltinListData* GetBuiltinListData() const { return builtinListData_; }
  void SetBuiltinListData(const BuiltinListData* data);

  void ShowEditControls(std::function<void(WordListButton*)> onEdit,
                        std::function<void(WordListButton*)> onDelete);
  void HideEditControls();
  // Hides and removes the element.
  void Destroy();

 private:
  std::shared_ptr<WordListData> wordListData_;
  const BuiltinListData* builtinListData_ = nullptr;
  UiTree* tree_;
  int id_;
};

}  // namespace hg
