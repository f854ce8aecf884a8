// The game session: start, roles in play, and the magic-word selection.
#include "model/Session.h"

#include <unordered_set>

#include "model/AppRecords.h"
#include "model/ChosenWords.h"
#include "model/RoleTable.h"
#include "model/Settings.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "platform/Log.h"

namespace hg {

namespace {
// Where AddRole files a card of each role, from the role table.
struct CardSlot {
  const RoleData* Session::*card = nullptr;
  std::vector<const RoleData*> Session::*cards = nullptr;
  std::vector<const RoleData*> Session::*joinedByCopy = nullptr;  // by the Doppelganger
  bool isPlayerCard = true;
};
constexpr auto kCardSlots = ByRole([](const RoleFacts& r) {
  return CardSlot{r.card, r.cards, r.copy.joins, r.isPlayerCard};
});
}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      words.push_back(text.substr(start));
      return words;
    }
    words.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

int Session::NumberOfWords() const {
  return numberOfWords >= 1 ? numberOfWords : static_cast<int>(difficulty) + 2;
}

void Session::Initialize(const Settings& s, AppRecords& records) {
  records_ = &records;
  // The word-list names are copied too, not shared: the copy is refreshed on every Initialize,
  // which is when the session reads them.
  static_cast<GameOptions&>(*this) = s;
  difficulty = UsableDifficulty(difficulty);
  edition = UsableEdition(edition);

  playerRoles.clear();
  for (const CardSlot& slot : kCardSlots) {
    if (slot.card) this->*slot.card = nullptr;
    if (slot.cards) (this->*slot.cards).clear();
  }
  mayorsSecretRole = nullptr;
  deal = {};
  answerTokenKinds = answerTokens ? TableTokenKinds(records.content().tokenKinds, *this)
                                  : std::vector<TokenKind>{};
  PlayAgain();
}

bool Session::DealCards(const std::vector<std::string>& names, std::optional<int> pickedMayor) {
  deal = {};
  if (!records_) return false;
  std::vector<Role> cards;
  for (const RoleData* card : playerRoles) cards.push_back(card->role);
  return DealRoles(names, cards, records_->random, pickedMayor, &deal);
}

const RoleData* Session::DealtMayorCard() const {
  if (!dealRoles || !deal.IsDealt()) return nullptr;
  const int card = deal.players[static_cast<size_t>(deal.mayor)].card;
  return card >= 0 && static_cast<size_t>(card) < playerRoles.size()
             ? playerRoles[static_cast<size_t>(card)]
             : nullptr;
}

void Session::AddRole(const RoleData* card) {
  if (!card) return;
  const int i = static_cast<int>(card->role);
  const CardSlot slot = i >= 0 && i < kRoleCount ? kCardSlots[static_cast<size_t>(i)] : CardSlot{};
  if (slot.card) this->*slot.card = card;
  if (slot.cards) (this->*slot.cards).push_back(card);
  if (slot.isPlayerCard) playerRoles.push_back(card);
}

const RoleData* Session::CardOf(Role role) const {
  const int i = static_cast<int>(role);
  const CardSlot slot = i >= 0 && i < kRoleCount ? kCardSlots[static_cast<size_t>(i)] : CardSlot{};
  if (slot.card) return this->*slot.card;
  if (slot.cards) return (this->*slot.cards).empty() ? nullptr : (this->*slot.cards).front();
  for (const RoleData* card : playerRoles)
    if (card->role == role) return card;
  return nullptr;
}

void Session::PlayAgain() {
  // A Doppelganger joins the masons or the werewolves only for the night it copied them; the next
  // game starts with the cards as the setup added them.
  if (doppelgangerRole)
    for (const CardSlot& slot : kCardSlots)
      if (slot.joinedByCopy) std::erase(this->*slot.joinedByCopy, doppelgangerRole);
  magicWord.reset();
  LoadWordLists();
  mayorsSecretRole = nullptr;
  doppelgangerSecretRole = nullptr;
  sessionDifficulty = difficulty;
  if (deal.IsDealt()) {
    std::vector<std::string> names;
    for (const DealtPlayer& p : deal.players) names.push_back(p.name);
    const int picked = deal.pickedMayor;
    DealCards(names, picked >= 0 ? std::optional<int>(picked) : std::nullopt);
  }
}

void Session::AddLoss() {
  if (lettersAutoIncreaseEnabled) ++lossesInARow;
}

const BuiltinListData* Session::GetBuiltinList(const std::string& listName) const {
  if (!records_) return nullptr;
  const std::string locale = records_->localization.SelectedLocale();
  for (const BuiltinListData& l : records_->content().builtinLists)
    if (l.listName == listName && l.locale == locale) return &l;
  return nullptr;
}

// The rule for custom and community lists, which stored lists and the service rely on, and for
// a built-in list that does not mark its names.
static bool IsProperNoun(const std::string& word) {
  if (word.empty()) return false;
  const char c = word[0];
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool Session::IsValidWordChoice(const std::string& word) const {
  return IsValidWordChoice(word, IsProperNoun(word));
}

bool Session::IsValidWordChoice(const std::string& word, bool proper) const {
  if (wordChoice == WordChoice::AllWords) return true;
  const bool valid = wordChoice == WordChoice::NoProperNouns     ? !proper
                     : wordChoice == WordChoice::OnlyProperNouns ? proper
                                                                 : true;
  if (!valid)
    log::Info(std::string("wordChoice: ") + WordChoiceName(wordChoice) + ", skipping word " + word);
  return valid;
}

void Session::LoadWordLists() {
  wordLists = {};
  // Repeats are dropped as words are added (first occurrence kept, order kept); the result is the
  // same as appending everything and removing repeats afterwards, in linear time.
  std::array<std::unordered_set<std::string>, kDifficultyCount> seen;
  auto add = [&](int d, const std::string& word, bool proper) {
    if (records_->chosenWords.Contains(word) || !IsValidWordChoice(word, proper)) return;
    if (seen[d].insert(word).second) wordLists[d].push_back(word);
  };
  for (const std::string& name : enabledBuiltinLists) {
    const BuiltinListData* list = GetBuiltinList(name);
    if (!list) continue;
    for (size_t i = 0; i < list->wordLists.size() && i < kDifficultyCount; ++i)
      for (const std::string& w : SplitWords(list->wordLists[i]))
        add(static_cast<int>(i), w, list->MarksNames() ? list->IsName(w) : IsProperNoun(w));
  }
  // The store the splash loaded; it lives on during a game for Play again.
  const CustomListsDatastore* store = records_ ? records_->customLists.get() : nullptr;
  for (const std::string& key : enabledCustomLists) {
    const WordListData* list = store ? store->GetCustomList(key) : nullptr;
    if (!list) continue;
    const std::string& d = list->difficulty;
    if (d.size() != 1 || d[0] < '0' || d[0] > '3') {
      log::Warning("Custom list " + key + " has difficulty \"" + d + "\"; its words are skipped");
      continue;
    }
    for (const std::string& w : SplitWords(list->wordlist)) add(d[0] - '0', w, IsProperNoun(w));
  }
}

void Session::SetMagicWordChoices() {
  magicWordChoices = {};
  const int base = static_cast<int>(difficulty);
  if (mayorsSecretRole) {
    int key = -1;
    switch (mayorsSecretRole->role) {
      case Role::Seer:
      case Role::FortuneTeller:
        key = base > 0 ? base - 1 : 0;
        break;
      case Role::Werewolf:
        key = base < 3 ? base + 1 : 3;
        break;
      default:
        break;
    }
    if (key >= 0 && !wordLists[key].empty()) sessionDifficulty = static_cast<Difficulty>(key);
  }
  const int shifted = static_cast<int>(sessionDifficulty);
  // Only lists that hold words can be drawn from, and a draw can only succeed while some distinct
  // word is not yet a candidate; both limits keep the loop finite.
  std::unordered_set<std::string> distinct(wordLists[base].begin(), wordLists[base].end());
  if (shifted != base) distinct.insert(wordLists[shifted].begin(), wordLists[shifted].end());
  size_t available = wordLists[base].size();
  if (shifted != base) available += wordLists[shifted].size();
  const int n = std::min(NumberOfWords(), static_cast<int>(available));
  std::unordered_set<std::string> chosen;
  Random* random = &records_->random;
  for (int i = 0; i < n && chosen.size() < distinct.size(); ++i) {
    for (;;) {
      int d = base;
      if (shifted != base && random->Range(0, 100) % 2 == 1) d = shifted;
      if (wordLists[d].empty()) d = d == base ? shifted : base;
      const auto& list = wordLists[d];
      const std::string& word =
          list[static_cast<size_t>(random->Range(0, static_cast<int>(list.size())))];
      if (chosen.count(word)) continue;
      chosen.insert(word);
      magicWordChoices[d].push_back(word);
      break;
    }
  }
  for (Difficulty d : kDifficulties)
    log::Info(std::string(DifficultyName(d)) + ", " +
              std::to_string(magicWordChoices[Index(d)].size()) + " words");
}

void Session::SetMagicWord(const std::string& word) {
  magicWord = word;
  records_->chosenWords.AddWord(*magicWord);
}

}  // namespace hg
