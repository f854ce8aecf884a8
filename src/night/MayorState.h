// The Mayor's turn, first of every night: the Mayor wakes, taps the card they hold secretly, picks
// the magic word from the candidates the session draws for that card, sees it once more, may hear
// a random note about it, and closes their eyes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "night/GameState.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace hg {

// A candidate word of the Mayor's panel: a button with a child label named "textLabel".
class MagicWordButton {
 public:
  // Copies `buttonTemplate` into `container`; the copy goes with the wrapper.
  MagicWordButton(const Element& buttonTemplate, Element* container);
  ~MagicWordButton();
  MagicWordButton(const MagicWordButton&) = delete;
  MagicWordButton& operator=(const MagicWordButton&) = delete;

  Element* button() const { return tree_->FindById(id_); }
  Element* textLabel() const;
  void OnClick();
  std::string Text() const;
  void SetText(const std::string& text);
  void SetTextColor(const Color& color);

  Event<const std::string&> onClick;

 private:
  UiTree* tree_;
  int id_;
};

class MayorState : public GameState {
 public:
  // Takes its word panel and the template of its buttons from the layout.
  explicit MayorState(const GameStateDeps& deps);
  Element* magicWordButtonTemplate = nullptr;
  Element* magicWordChoicesPanel = nullptr;
  float roleDelayTime = 10;
  float wordDelayTime = 10;
  std::vector<std::unique_ptr<MagicWordButton>> magicWordButtons;

  void OnFirstFrame() override;
  void OnRoleButtonClicked(RoleButton* roleButton) override;
  void SpawnMagicWordButtons();
  void SpawnMagicWordButtons(Difficulty difficulty);
  // A tap only records the word; several taps before the pick is taken: the last one counts.
  void OnMagicWordButtonClicked(const std::string& magicWord);
  Color GetDifficultyColor(Difficulty difficulty) const;
  bool AutoSelectMagicWord();

 private:
  Routine Mayor();
  Routine WordPick();
  Routine RandomWordNote();
  // Makes `word` the magic word: the one word of this game that enters the played words.
  void TakeMagicWord(const std::string& word);
  std::optional<std::string> pickedWord_;
};

template <>
struct NightStateOf<Role::Mayor> {
  using Type = MayorState;
};

}  // namespace hg
