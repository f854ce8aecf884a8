// The magic word as rows of letter tiles of which any subset can be revealed: a left row turned
// -90 degrees, a right row turned +90 degrees (both tappable by the werewolves) and an upright row
// shown with the day's timer. Every reveal or hide acts on all three rows alike.
//
// Characters are Unicode code points kept as UTF-8 texts, so a word such as "Bär" gets three tiles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/Object.h"
#include "model/Session.h"
#include "model/Unicode.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace hg {

// One tile: the button's own image is the tile, a child label named "characterText" shows the
// character. A tile is revealed when its label is active. Refers to its element by id.
class PartialWordCharacterButton {
 public:
  using Handler = std::function<void(PartialWordCharacterButton*)>;

  explicit PartialWordCharacterButton(Element* tile);
  ~PartialWordCharacterButton();
  PartialWordCharacterButton(const PartialWordCharacterButton&) = delete;
  PartialWordCharacterButton& operator=(const PartialWordCharacterButton&) = delete;

  Element* image() const { return tree_->FindById(id_); }
  Element* button() const { return image(); }
  Element* characterText() const;

  void SetCharacter(const std::string& character, float zRotation, bool isVisible);
  void Show();
  void Hide();
  const std::string& Character() const { return character_; }
  bool IsRevealed() const;
  // `owner` names the subscription so it can be removed again.
  void AddOnClickListener(const void* owner, Handler handler);
  void RemoveOnClickListener(const void* owner);

  Event<PartialWordCharacterButton*> onClick;

 private:
  struct Subscription {
    const void* owner;
    Event<PartialWordCharacterButton*>::Id handler;
    Event<>::Id relay;
  };
  UiTree* tree_;
  int id_;
  std::string character_;
  std::vector<Subscription> subscriptions_;
};

class PartialWord : public Component {
 public:
  using Handler = PartialWordCharacterButton::Handler;

  // Set by the scene from the layout.
  Element* root = nullptr;  // the partial word as the game screen shows and hides it
  Element* partialWordCharacterButtonTemplate = nullptr;
  Element* partialWordLeftTransform = nullptr;
  Element* partialWordRightTransform = nullptr;
  Element* speedwordsPartialWordTransform = nullptr;
  const Session* session = nullptr;  // whose trace hears the revealed letters

  std::vector<std::unique_ptr<PartialWordCharacterButton>> partialWordLeftCharacterButtons;
  std::vector<std::unique_ptr<PartialWordCharacterButton>> partialWordRightCharacterButtons;
  std::vector<std::unique_ptr<PartialWordCharacterButton>> speedwordsPartialWordCharacterButtons;
  std::string magicWord;
  const std::vector<std::string> alwaysVisibleCharacters = {"-", ".", "&", "'"};

  // Lays out the tiles of `word`, all hidden, replacing the tiles of an earlier word.
  void SpawnCharacters(const std::string& word);
  // Reveals the first `length` positions (spaces and always-visible characters use up a position
  // but are not revealed).
  void ShowCharacters(int length);
  void ShowAllCharacters();
  void HideAllCharacters();
  void ShowOnlyCharacter(const std::string& character);
  void AddOnClickListener(const void* owner, Handler handler);
  void RemoveOnClickListener(const void* owner);

  // The word as a player sees it: every hidden tile as "_", spaces as spaces.
  std::string Revealed() const;
  // Reports the partial word to the game trace when it is on screen.
  void ReportIfShown() const;

 private:
  void SpawnCharacter(const std::string& character);
  bool ShowCharacter(int index);
  bool IsCharacterAlwaysVisible(int index) const;
  void Reveal(size_t position);
  void Conceal(size_t position);
  size_t Length() const { return characters_.size(); }
  std::vector<std::string> characters_;  // magicWord split into code points
};

}  // namespace hg
