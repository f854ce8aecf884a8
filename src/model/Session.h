// The record of the running game: a snapshot of the settings, the cards in play sorted by what
// they do, the candidate words and the magic word, the secret roles of the night and the losses in
// a row. The app records own the one session, so it survives scene loads (the menu starts a game,
// Play again reloads the game scene); the scene factories hand it down by reference.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/Content.h"
#include "model/Deal.h"
#include "model/Enums.h"
#include "model/GameOptions.h"

namespace hg {

class Settings;
struct AppRecords;
class GameTrace;

// Words by difficulty, always with the four keys Easy .. Ridiculous.
using WordsByDifficulty = std::array<std::vector<std::string>, kDifficultyCount>;

// The game options are the settings' as they were when the game started.
class Session : public GameOptions {
 public:
  bool showAnimatedSplash = true;
  // The message that the chosen device voice is missing is shown once a run.
  bool narratorVoiceMissingShown = false;

  int lossesInARow = 0;
  WordsByDifficulty magicWordChoices;
  std::optional<std::string> magicWord;

  const RoleData* mayorRole = nullptr;
  std::vector<const RoleData*> playerRoles;
  const RoleData* mayorsSecretRole = nullptr;
  const RoleData* doppelgangerRole = nullptr;
  const RoleData* doppelgangerSecretRole = nullptr;
  const RoleData* seerRole = nullptr;
  const RoleData* fortuneTellerRole = nullptr;
  const RoleData* apprenticeRole = nullptr;
  const RoleData* beholderRole = nullptr;
  std::vector<const RoleData*> masonRoles;
  const RoleData* thingRole = nullptr;
  std::vector<const RoleData*> werewolfRoles;
  const RoleData* minionRole = nullptr;
  std::vector<const RoleData*> villagerRoles;
  // The letter the werewolves picked, as UTF-8 text (one code point).
  std::string speedwordsCharacter;
  Difficulty sessionDifficulty = Difficulty::Easy;
  WordsByDifficulty wordLists;
  // The roles dealt on this phone when the game deals them (`dealRoles`); empty otherwise.
  Deal deal;
  // The kinds of answer token with the table's counts when the Mayor's answers are counted on the
  // phone (`answerTokens`); empty otherwise.
  std::vector<TokenKind> answerTokenKinds;

  bool IsMayorEnabled() const { return mayorRole != nullptr; }
  bool IsDoppelgangerEnabled() const { return doppelgangerRole != nullptr; }
  bool IsSeerEnabled() const { return seerRole != nullptr; }
  bool IsFortuneTellerEnabled() const { return fortuneTellerRole != nullptr; }
  bool IsApprenticeEnabled() const { return apprenticeRole != nullptr; }
  bool IsBeholderEnabled() const { return beholderRole != nullptr; }
  bool IsThingEnabled() const { return thingRole != nullptr; }
  bool IsMinionEnabled() const { return minionRole != nullptr; }
  bool IsMasonEnabled() const { return !masonRoles.empty(); }
  bool IsWerewolfEnabled() const { return !werewolfRoles.empty(); }
  bool IsVillagerEnabled() const { return !villagerRoles.empty(); }
  int MasonCount() const { return static_cast<int>(masonRoles.size()); }
  int WerewolfCount() const { return static_cast<int>(werewolfRoles.size()); }
  // The Mason turn: one mason alone has nobody to see.
  bool HasMasonsToSee() const { return IsMasonEnabled() && MasonCount() > 1; }
  // numberOfWords when 1 or more; otherwise difficulty + 2.
  int NumberOfWords() const;

  // Copies `settings` and reads the word lists from the records' built-in lists and custom-list
  // store, which it keeps for Play again (the records are the app context's and outlive games).
  void Initialize(const Settings& settings, AppRecords& records);
  // Files a card where the role table says (model/RoleTable.h).
  void AddRole(const RoleData* roleData);
  // The card of `role` a turn shows: the one its slot keeps, the first of its cards, or the first
  // of the players' cards of that role; null when none is in play.
  const RoleData* CardOf(Role role) const;
  // Whether a card of `role` is in play: the turn test of a role with no test of its own.
  template <Role role>
  bool HasCardOf() const {
    return CardOf(role) != nullptr;
  }
  // Deals the player cards added so far to `names` with the records' random (model/Deal.h), the
  // Mayor at random or the seat `pickedMayor`; false, and no deal, when they cannot be dealt.
  bool DealCards(const std::vector<std::string>& names, std::optional<int> pickedMayor = {});
  // The card the Mayor holds according to the deal; null without one.
  const RoleData* DealtMayorCard() const;
  // Starts the next game with the same cards; a dealt game is dealt anew to the same players.
  void PlayAgain();
  void AddLoss();
  void ResetLosses() { lossesInARow = 0; }
  void SetMagicWordChoices();
  void SetMagicWord(const std::string& word);

  // Exposed for the word-selection tests and benchmark; called by PlayAgain.
  void LoadWordLists();
  // The word choice rule for a word of a custom or community list (a name starts with A-Z or a
  // digit), and for a word whose list says whether it is a name.
  bool IsValidWordChoice(const std::string& word) const;
  bool IsValidWordChoice(const std::string& word, bool proper) const;
  const BuiltinListData* GetBuiltinList(const std::string& listName) const;

  // The listener of what the game shows and says (model/GameTrace.h): the simulator's and the
  // tests'; none in the app, where nothing is built for it.
  GameTrace* trace = nullptr;

 private:
  AppRecords* records_ = nullptr;  // set by Initialize
};

// Splits a word text at every comma; nothing is trimmed, empty pieces stay.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace hg
