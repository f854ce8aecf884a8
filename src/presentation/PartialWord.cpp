// Letter tiles of the partial word: layout, reveals and taps.
#include "presentation/PartialWord.h"

#include "model/GameTrace.h"
#include "model/Unicode.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// ---- PartialWordCharacterButton ----

PartialWordCharacterButton::PartialWordCharacterButton(Element* tile)
    : tree_(tile->tree()), id_(tile->id()) {}

// Each relay on the element captures this wrapper, so the relays must go before the wrapper does;
// otherwise a later tap would call into a destroyed object. If the element is already gone there
// is nothing to remove.
PartialWordCharacterButton::~PartialWordCharacterButton() {
  if (Element* e = image())
    for (const Subscription& s : subscriptions_) e->onClick.Remove(s.relay);
}

Element* PartialWordCharacterButton::characterText() const {
  Element* e = image();
  return e ? Child(e, "characterText") : nullptr;
}

// Only ever hides: with `isVisible` true the label keeps the active state it already had. The
// character is stored first because Hide() reads it to tell a space from a letter.
void PartialWordCharacterButton::SetCharacter(const std::string& character, float zRotation,
                                              bool isVisible) {
  character_ = character;
  if (Element* label = characterText()) {
    label->SetText(character);
    label->SetRotation(zRotation);
  }
  if (character == " " || !isVisible) Hide();
}

// Makes the tile itself opaque as well, so a space shown this way would no longer look like a gap.
// ShowCharacters and ShowAllCharacters skip spaces for that reason.
void PartialWordCharacterButton::Show() {
  if (Element* e = image()) e->SetAlpha(1.0f);
  if (Element* label = characterText()) label->SetActive(true);
}

void PartialWordCharacterButton::Hide() {
  // A space loses its whole tile and leaves a gap in the row, while a hidden letter keeps its
  // blank tile on view.
  if (character_ == " ")
    if (Element* e = image()) e->SetAlpha(0.0f);
  if (Element* label = characterText()) label->SetActive(false);
}

bool PartialWordCharacterButton::IsRevealed() const {
  Element* label = characterText();
  return label && label->active();
}

void PartialWordCharacterButton::AddOnClickListener(const void* owner, Handler handler) {
  Subscription s{owner, onClick.Add(std::move(handler)), 0};
  // The element's click carries no argument, so this relay passes the tile on to the handlers.
  // With the element gone, `relay` stays 0.
  if (Element* e = image()) s.relay = e->onClick.Add([this] { onClick.Raise(this); });
  subscriptions_.push_back(s);
}

// Undoes the first subscription of `owner` and no more, so an owner that added itself twice must
// remove itself twice. An unknown owner changes nothing.
void PartialWordCharacterButton::RemoveOnClickListener(const void* owner) {
  for (size_t i = 0; i < subscriptions_.size(); ++i) {
    if (subscriptions_[i].owner != owner) continue;
    onClick.Remove(subscriptions_[i].handler);
    if (Element* e = image()) e->onClick.Remove(subscriptions_[i].relay);
    subscriptions_.erase(subscriptions_.begin() + static_cast<long>(i));
    return;  // one relay per call, as it was added
  }
}

// ---- PartialWord ----

void PartialWord::SpawnCharacters(const std::string& word) {
  // A second pick in the same frame lays out the new word in place of the first one, so nobody
  // sees letters of a word that is not the magic word.
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons,
                    &speedwordsPartialWordCharacterButtons}) {
    // Clearing the row frees just the wrappers, whose destructor leaves the elements in place, so
    // the old tiles have to be destroyed here first.
    for (auto& tile : *row)
      if (Element* e = tile->image()) e->Destroy();
    row->clear();
  }
  characters_.clear();
  magicWord = word;
  // Position p in `characters_` is tile p in each row, and the other methods rely on it: "Bär"
  // gives B, ä and r at 0, 1 and 2.
  for (const std::string& ch : SplitCodePoints(word)) {
    characters_.push_back(ch);
    SpawnCharacter(ch);
  }
}

void PartialWord::SpawnCharacter(const std::string& ch) {
  struct Row {
    Element* container;
    std::vector<std::unique_ptr<PartialWordCharacterButton>>* tiles;
    float rotation;
  };
  const Row rows[] = {{partialWordLeftTransform, &partialWordLeftCharacterButtons, -90.0f},
                      {partialWordRightTransform, &partialWordRightCharacterButtons, 90.0f},
                      {speedwordsPartialWordTransform, &speedwordsPartialWordCharacterButtons, 0}};
  for (const Row& row : rows) {
    Element* copy =
        row.container->tree()->Instantiate(*partialWordCharacterButtonTemplate, row.container);
    auto tile = std::make_unique<PartialWordCharacterButton>(copy);
    // The label starts hidden whatever the character is, and a space also turns its tile
    // transparent.
    tile->SetCharacter(ch, row.rotation, false);
    row.tiles->push_back(std::move(tile));
  }
}

void PartialWord::Reveal(size_t p) {
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons,
                    &speedwordsPartialWordCharacterButtons})
    if (p < row->size()) (*row)[p]->Show();
}

void PartialWord::Conceal(size_t p) {
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons,
                    &speedwordsPartialWordCharacterButtons})
    if (p < row->size()) (*row)[p]->Hide();
}

// `index` is not checked and must be below Length().
bool PartialWord::IsCharacterAlwaysVisible(int index) const {
  const std::string& c = characters_[static_cast<size_t>(index)];
  for (const std::string& v : alwaysVisibleCharacters)
    if (c == v) return true;
  return false;
}

// Adds to what is already revealed and hides nothing. For "AB CD" and length 4, positions 0 to 3
// are visited, the space is skipped, and Revealed() gives "AB C_".
void PartialWord::ShowCharacters(int length) {
  // Also keeps a negative length away from the cast to size_t below, which would turn it into a
  // huge number and reveal the whole word.
  if (length >= 1) {
    for (size_t p = 0; p < Length() && p < static_cast<size_t>(length); ++p)
      if (characters_[p] != " " && !IsCharacterAlwaysVisible(static_cast<int>(p))) Reveal(p);
  }
  ReportIfShown();
}

// Reveals each position that equals the one at `index` apart from case: in "Anna", index 0 reveals
// positions 0 and 3. It does not report to the trace; the caller does that once it has finished.
bool PartialWord::ShowCharacter(int index) {
  const std::string& c = characters_[static_cast<size_t>(index)];
  // Case folding, not ASCII case, so that "ł" reveals "Ł" as "a" reveals "A".
  const std::string folded = FoldCase(c);
  for (size_t p = 0; p < Length(); ++p)
    if (FoldCase(characters_[p]) == folded) Reveal(p);
  return true;
}

// Unlike ShowCharacters, this reveals the always-visible characters too.
void PartialWord::ShowAllCharacters() {
  for (size_t p = 0; p < Length(); ++p)
    if (characters_[p] != " ") Reveal(p);
  ReportIfShown();
}

void PartialWord::HideAllCharacters() {
  for (size_t p = 0; p < Length(); ++p)
    if (!IsCharacterAlwaysVisible(static_cast<int>(p))) Conceal(p);
  ReportIfShown();
}

// Concealing is a pass of its own because ShowCharacter reaches beyond the current position. For
// "A" in "Anna", position 0 also reveals the "a" at 3, which a single combined pass would conceal
// again on getting there. The match that starts a reveal is exact, so "a" finds nothing in "ANNA".
void PartialWord::ShowOnlyCharacter(const std::string& character) {
  for (size_t p = 0; p < Length(); ++p)
    if (!IsCharacterAlwaysVisible(static_cast<int>(p))) Conceal(p);
  for (size_t p = 0; p < Length(); ++p)
    if (characters_[p] == character) ShowCharacter(static_cast<int>(p));
  ReportIfShown();
}

// The upright row gets no handlers. Subscriptions belong to the tiles, so after SpawnCharacters
// has replaced them an owner has to add itself again.
void PartialWord::AddOnClickListener(const void* owner, Handler handler) {
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons})
    for (size_t p = 0; p < row->size(); ++p)
      if (!IsCharacterAlwaysVisible(static_cast<int>(p)))
        (*row)[p]->AddOnClickListener(owner, handler);
}

// Must visit the same rows and skip the same positions as AddOnClickListener, or subscriptions
// would be left behind.
void PartialWord::RemoveOnClickListener(const void* owner) {
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons})
    for (size_t p = 0; p < row->size(); ++p)
      if (!IsCharacterAlwaysVisible(static_cast<int>(p))) (*row)[p]->RemoveOnClickListener(owner);
}

// The left row can stand for all three because Reveal and Conceal treat them alike. "Bär" with
// just the ä revealed gives "_ä_".
std::string PartialWord::Revealed() const {
  std::string out;
  for (size_t p = 0; p < partialWordLeftCharacterButtons.size(); ++p) {
    const PartialWordCharacterButton& tile = *partialWordLeftCharacterButtons[p];
    out += tile.IsRevealed() ? tile.Character() : tile.Character() == " " ? " " : "_";
  }
  return out;
}

void PartialWord::ReportIfShown() const {
  GameTrace* trace = TraceOf(session);
  // `root` is not checked for null, so it must be set whenever the session has a trace.
  if (trace && root->ActiveInHierarchy()) trace->OnPartialWord(Revealed());
}

}  // namespace hg
