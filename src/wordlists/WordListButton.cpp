// A list's button: label, difficulty mark, edit controls.
#include "wordlists/WordListButton.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Binds a template copy's parts by name, shows a list in them and passes clicks on as events that
// carry the button. The table is indexed by difficulty number, so its order must match the numbers
// stored in the records. ShowEditControls adds the edit and delete handlers and HideEditControls
// clears them, so the two belong in pairs.
static const char* kDifficultyMarkNames[kDifficultyCount] = {
    "difficultyEasy", "difficultyMedium", "difficultyHard", "difficultyRidiculous"};

WordListButton::WordListButton(Element* e) : element(e), tree_(e->tree()), id_(e->id()) {
  button = Child(e, "listButton");
  listNameText = Child(e, "listNameText");
  for (int i = 0; i < kDifficultyCount; ++i) difficulties[i] = Child(e, kDifficultyMarkNames[i]);
  controls = e->Find("controls");
  editButton = e->Find("editButton");
  deleteButton = e->Find("deleteButton");
  checkmark.checkmarkImage = e->Find("checkmarkImage");
  checkmark.labelText = listNameText;
  button->onClick.Add([this] { onClick.Raise(this); });
  if (editButton) editButton->onClick.Add([this] { onEditButtonClick.Raise(this); });
  if (deleteButton) deleteButton->onClick.Add([this] { onDeleteButtonClick.Raise(this); });
  if (controls) controls->SetActive(false);
}

WordListButton::~WordListButton() {
  Destroy();
}

void WordListButton::Destroy() {
  // The destructor calls this too, so a second call must do nothing.
  if (!element) return;
  // The layout may have gone first (the scene is being torn down); then there is nothing to do.
  if (Element* e = tree_->FindById(id_)) {
    e->SetActive(false);
    e->Destroy();
  }
  element = nullptr;
}

void WordListButton::SetWordListData(std::shared_ptr<WordListData> data) {
  wordListData_ = std::move(data);
  if (!wordListData_) return;
  listNameText->SetText(wordListData_->listname);
  int d = -1;
  // Stays -1 for text that is no number, so that no mark matches. The text 2 shows just the third
  // mark, difficultyHard.
  if (!ParseInt(wordListData_->difficulty, &d)) d = -1;
  for (int i = 0; i < kDifficultyCount; ++i) difficulties[i]->SetActive(i == d);
}

// Keeps the raw pointer, so the data must outlive its use here. Null clears the pointer but leaves
// the old label.
void WordListButton::SetBuiltinListData(const BuiltinListData* data) {
  builtinListData_ = data;
  if (data) listNameText->SetText(data->listName);
}

void WordListButton::ShowEditControls(std::function<void(WordListButton*)> onEdit,
                                      std::function<void(WordListButton*)> onDelete) {
  button->SetInteractable(false);
  onEditButtonClick.Add(std::move(onEdit));
  onDeleteButtonClick.Add(std::move(onDelete));
  if (controls) controls->SetActive(true);
}

void WordListButton::HideEditControls() {
  button->SetInteractable(true);
  if (controls) controls->SetActive(false);
  onEditButtonClick.Clear();
  onDeleteButtonClick.Clear();
}

}  // namespace hg
