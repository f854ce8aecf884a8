// Letter tiles of the partial word: layout, reveals and taps.
#include "presentation/PartialWord.h"

#include "model/GameTrace.h"
#include "presentation/LayoutBinding.h"

namespace hg {

std::vector<std::string> SplitCodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Latin-1 letters are U+00C0..U+00DE (upper) and U+00E0..U+00FE (lower), except U+00D7 and
// U+00F7; in UTF-8 they are 0xC3 followed by 0x80..0x9E or 0xA0..0xBE.
std::string ToUpperCharacter(const std::string& c) {
  if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z')
    return std::string(1, static_cast<char>(c[0] - 32));
  if (c.size() == 2 && static_cast<unsigned char>(c[0]) == 0xC3) {
    const unsigned char b = static_cast<unsigned char>(c[1]);
    if (b >= 0xA0 && b <= 0xBE && b != 0xB7) return std::string{c[0], static_cast<char>(b - 0x20)};
  }
  return c;
}

std::string ToLowerCharacter(const std::string& c) {
  if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z')
    return std::string(1, static_cast<char>(c[0] + 32));
  if (c.size() == 2 && static_cast<unsigned char>(c[0]) == 0xC3) {
    const unsigned char b = static_cast<unsigned char>(c[1]);
    if (b >= 0x80 && b <= 0x9E && b != 0x97) return std::string{c[0], static_cast<char>(b + 0x20)};
  }
  return c;
}

// ---- PartialWordCharacterButton ----

PartialWordCharacterButton::PartialWordCharacterButton(Element* tile)
    : tree_(tile->tree()), id_(tile->id()) {}

PartialWordCharacterButton::~PartialWordCharacterButton() {
  if (Element* e = image())
    for (const Subscription& s : subscriptions_) e->onClick.Remove(s.relay);
}

Element* PartialWordCharacterButton::characterText() const {
  Element* e = image();
  return e ? Child(e, "characterText") : nullptr;
}

void PartialWordCharacterButton::SetCharacter(const std::string& character, float zRotation,
                                              bool isVisible) {
  character_ = character;
  if (Element* label = characterText()) {
    label->SetText(character);
    label->SetRotation(zRotation);
  }
  if (character == " " || !isVisible) Hide();
}

void PartialWordCharacterButton::Show() {
  if (Element* e = image()) e->SetAlpha(1.0f);
  if (Element* label = characterText()) label->SetActive(true);
}

void PartialWordCharacterButton::Hide() {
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
  if (Element* e = image()) s.relay = e->onClick.Add([this] { onClick.Raise(this); });
  subscriptions_.push_back(s);
}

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
    for (auto& tile : *row)
      if (Element* e = tile->image()) e->Destroy();
    row->clear();
  }
  characters_.clear();
  magicWord = word;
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

bool PartialWord::IsCharacterAlwaysVisible(int index) const {
  const std::string& c = characters_[static_cast<size_t>(index)];
  for (const std::string& v : alwaysVisibleCharacters)
    if (c == v) return true;
  return false;
}

void PartialWord::ShowCharacters(int length) {
  if (length >= 1) {
    for (size_t p = 0; p < Length() && p < static_cast<size_t>(length); ++p)
      if (characters_[p] != " " && !IsCharacterAlwaysVisible(static_cast<int>(p))) Reveal(p);
  }
  ReportIfShown();
}

bool PartialWord::ShowCharacter(int index) {
  const std::string& c = characters_[static_cast<size_t>(index)];
  const std::string upper = ToUpperCharacter(c);
  const std::string lower = ToLowerCharacter(c);
  for (size_t p = 0; p < Length(); ++p)
    if (characters_[p] == upper || characters_[p] == lower) Reveal(p);
  return true;
}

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

void PartialWord::ShowOnlyCharacter(const std::string& character) {
  for (size_t p = 0; p < Length(); ++p)
    if (!IsCharacterAlwaysVisible(static_cast<int>(p))) Conceal(p);
  for (size_t p = 0; p < Length(); ++p)
    if (characters_[p] == character) ShowCharacter(static_cast<int>(p));
  ReportIfShown();
}

void PartialWord::AddOnClickListener(const void* owner, Handler handler) {
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons})
    for (size_t p = 0; p < row->size(); ++p)
      if (!IsCharacterAlwaysVisible(static_cast<int>(p)))
        (*row)[p]->AddOnClickListener(owner, handler);
}

void PartialWord::RemoveOnClickListener(const void* owner) {
  for (auto* row : {&partialWordLeftCharacterButtons, &partialWordRightCharacterButtons})
    for (size_t p = 0; p < row->size(); ++p)
      if (!IsCharacterAlwaysVisible(static_cast<int>(p))) (*row)[p]->RemoveOnClickListener(owner);
}

std::string PartialWord::Revealed() const {
  std::string out;
  for (size_t p = 0; p < partialWordLeftCharacterButtons.size(); ++p) {
    const PartialWordCharacterButton& tile = *partialWordLeftCharacterButtons[p];
    out += tile.IsRevealed() ? tile.Character() : tile.Character() == " " ? " " : "_";
  }
  return out;
}

void PartialWord::ReportIfShown() const {
  GameTrace* trace = CurrentGameTrace();
  if (trace && root->ActiveInHierarchy()) trace->OnPartialWord(Revealed());
}

}  // namespace hg
