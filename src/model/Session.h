// The record of the running game: a snapshot of the settings, the cards in play sorted by what
// they do, the candidate words and the magic word, the secret roles of the night and the losses in
// a row. One process-wide record of class-wide members; it survives scene changes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/Content.h"
#include "model/Enums.h"

namespace hg {

class Settings;
struct AppRecords;

// Words by difficulty, always with the four keys Easy .. Ridiculous.
using WordsByDifficulty = std::array<std::vector<std::string>, kDifficultyCount>;

class Session {
 public:
  static inline bool showAnimatedSplash = true;
  // The message that the chosen device voice is missing is shown once a run.
  static inline bool narratorVoiceMissingShown = false;

  // The copied settings.
  static inline Edition edition = Edition::Base;
  static inline int playerCount = 4;
  static inline Difficulty difficulty = Difficulty::Easy;
  static inline bool narrationEnabled = true;
  static inline int narrationVolume = 10;
  static inline std::string narratorVoice;  // empty: the built-in pack
  static inline int backgroundAudio = 1;
  static inline int backgroundAudioVolume = 5;
  static inline int daytimeMusic = 1;
  static inline int daytimeMusicVolume = 5;
  static inline bool gameTimerEnabled = true;
  static inline int gameTimer = 4;
  static inline bool oneMinWarningEnabled = true;
  static inline bool thirtySecWarningEnabled = true;
  static inline int roleTimer = 5;
  static inline bool speedwordsEnabled = false;
  static inline int numberOfWords = 0;
  static inline WordChoice wordChoice = WordChoice::AllWords;
  static inline bool colorCodeWordsEnabled = false;
  static inline int randomWordNotes = 10;
  static inline int randomCongrats = 10;
  static inline int randomFail = 10;
  static inline int fortuneTellerLetters = 1;
  static inline bool lettersAutoIncreaseEnabled = true;

  static inline int lossesInARow = 0;
  static inline std::vector<std::string> enabledBuiltinLists;
  static inline std::vector<std::string> enabledCustomLists;
  static inline WordsByDifficulty magicWordChoices;
  static inline std::optional<std::string> magicWord;

  static inline const RoleData* mayorRole = nullptr;
  static inline std::vector<const RoleData*> playerRoles;
  static inline const RoleData* mayorsSecretRole = nullptr;
  static inline const RoleData* doppelgangerRole = nullptr;
  static inline const RoleData* doppelgangerSecretRole = nullptr;
  static inline const RoleData* seerRole = nullptr;
  static inline const RoleData* fortuneTellerRole = nullptr;
  static inline const RoleData* apprenticeRole = nullptr;
  static inline const RoleData* beholderRole = nullptr;
  static inline std::vector<const RoleData*> masonRoles;
  static inline const RoleData* thingRole = nullptr;
  static inline std::vector<const RoleData*> werewolfRoles;
  static inline const RoleData* minionRole = nullptr;
  static inline std::vector<const RoleData*> villagerRoles;
  // The letter the werewolves picked, as UTF-8 text (one code point).
  static inline std::string speedwordsCharacter;
  static inline Difficulty sessionDifficulty = Difficulty::Easy;
  static inline WordsByDifficulty wordLists;

  static bool IsMayorEnabled() { return mayorRole != nullptr; }
  static bool IsDoppelgangerEnabled() { return doppelgangerRole != nullptr; }
  static bool IsSeerEnabled() { return seerRole != nullptr; }
  static bool IsFortuneTellerEnabled() { return fortuneTellerRole != nullptr; }
  static bool IsApprenticeEnabled() { return apprenticeRole != nullptr; }
  static bool IsBeholderEnabled() { return beholderRole != nullptr; }
  static bool IsThingEnabled() { return thingRole != nullptr; }
  static bool IsMinionEnabled() { return minionRole != nullptr; }
  static bool IsMasonEnabled() { return !masonRoles.empty(); }
  static bool IsWerewolfEnabled() { return !werewolfRoles.empty(); }
  static bool IsVillagerEnabled() { return !villagerRoles.empty(); }
  static int MasonCount() { return static_cast<int>(masonRoles.size()); }
  static int WerewolfCount() { return static_cast<int>(werewolfRoles.size()); }
  // numberOfWords when 1 or more; otherwise difficulty + 2.
  static int NumberOfWords();

  // Copies `settings` and reads the word lists from the records' built-in lists and custom-list
  // store, which it keeps for Play again (the records are the app context's and outlive games).
  static void Initialize(const Settings& settings, AppRecords& records);
  // Called by the records as they go: the session stops reading them.
  static void ReleaseRecords(const AppRecords* records) {
    if (records_ == records) records_ = nullptr;
  }
  static void AddRole(const RoleData* roleData);
  static void PlayAgain();
  static void AddLoss();
  static void ResetLosses() { lossesInARow = 0; }
  static void SetMagicWordChoices();
  static void SetMagicWord(const std::string& word);

  // Exposed for the word-selection tests and benchmark; called by PlayAgain.
  static void LoadWordLists();
  static bool IsValidWordChoice(const std::string& word);
  static const BuiltinListData* GetBuiltinList(const std::string& listName);

 private:
  static inline AppRecords* records_ = nullptr;  // set by Initialize
};

// Splits a word text at every comma; nothing is trimmed, empty pieces stay.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace hg
