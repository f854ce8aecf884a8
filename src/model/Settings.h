// The persistent record of the user's choices. Data fields are read directly; every change goes
// through a setter, which clamps or wraps the value and then raises the value's change event.
// Stored as one JSON text under the preference key "Settings".
#pragma once

#include <string>
#include <vector>

#include "model/Content.h"
#include "model/Enums.h"
#include "model/GameOptions.h"
#include "platform/Event.h"
#include "platform/Preferences.h"

namespace hg {

class Session;
struct WordListData;

// The player counts an edition is played with. Counting up past `max` starts again at `min`.
struct PlayerCountRange {
  int min, max;
};
PlayerCountRange PlayerCountLimits(Edition edition);

class Settings : public GameOptions {
 public:
  static constexpr const char* KEY = "Settings";
  // Where an unreadable stored text is kept so nothing is lost.
  static constexpr const char* BACKUP_KEY = "Settings.unreadable";

  // The game options (model/GameOptions.h) come first; the fields below are the settings' own.
  // model/SettingsFields.h gives every field its stored name and place.
  std::vector<int> selectedRoles;
  std::string languageCode;
  // The players' names by seat, as the table last gave them (a seat may be empty or missing).
  std::vector<std::string> playerNames;
  // Whose losses in a row the record shows and resets (not stored): the records' session, set by
  // the records; none in a record of its own.
  Session* session = nullptr;

  // Change events.
  Event<> onEditionChanged, onPlayerCountChanged, onDifficultyChanged, onNarrationEnabledChanged,
      onNarrationVolumeChanged, onBackgroundAudioChanged, onDaytimeMusicChanged,
      onBackgroundAudioVolumeChanged, onDaytimeMusicVolumeChanged, onGameTimerEnabledChanged,
      onGameTimerChanged, onOneMinWarningEnabledChanged, onThirtySecWarningEnabledChanged,
      onRoleTimerChanged, onSpeedwordsEnabledChanged, onNumberOfWordsChanged, onWordChoiceChanged,
      onColorCodeWordsEnabledChanged, onRandomWordNotesChanged, onRandomCongratsChanged,
      onRandomFailChanged, onFortuneTellerLettersChanged, onLettersAutoIncreaseEnabledChanged,
      onLanguageCodeChanged, onLossesInARowChanged, onLettersNextGameChanged,
      onNarratorVoiceChanged, onDealRolesChanged, onPlayerNamesChanged, onAnswerTokensChanged,
      onAnswerTokenCountsChanged;
  Event<const std::string&, bool> onEnabledBuiltinListsChanged, onEnabledCustomListsChanged;

  // Setters (every one raises its event, also when nothing changed, except SetLanguageCode).
  void SetEdition(Edition value);
  void SetPlayerCount(int value);
  void SetDifficulty(int value);
  void SetDifficulty(Difficulty value) { SetDifficulty(static_cast<int>(value)); }
  void SetNarrationEnabled(bool value);
  void SetNarrationVolume(int value);
  void SetBackgroundAudio(int value);
  void SetDaytimeMusic(int value);
  void SetBackgroundAudioVolume(int value);
  void SetDaytimeMusicVolume(int value);
  void SetGameTimerEnabled(bool value);
  void SetGameTimer(int value);
  void SetGameTimerSettings(int value);
  void SetOneMinWarningEnabled(bool value);
  void SetThirtySecWarningEnabled(bool value);
  void SetRoleTimer(int value);
  void SetSpeedwordsEnabled(bool value);
  void SetNumberOfWords(int value);
  void SetWordChoice(int value);
  void SetColorCodeWordsEnabled(bool value);
  void SetRandomWordNotes(int value);
  void SetRandomCongrats(int value);
  void SetRandomFail(int value);
  void SetFortuneTellerLetters(int value);
  void SetLettersAutoIncreaseEnabled(bool value);
  void SetLossesInARow(int value);
  void SetNarratorVoice(const std::string& value);
  void SetDealRoles(bool value);
  void SetAnswerTokens(bool value);
  // The table's count of the token kind `key`, clamped to 0 (no limit) to kMaxTokenCount;
  // `contentCount` is the content's, which a count equal to it goes back to (nothing stored).
  void SetAnswerTokenCount(const std::string& key, int value, int contentCount);
  // The name of `seat` (from 0) as typed; seats before it that have none are kept empty.
  void SetPlayerName(int seat, const std::string& value);
  // A new language enables the default lists of that language among `builtinLists`.
  void SetLanguageCode(const std::string& value, const std::vector<BuiltinListData>& builtinLists);

  // Derived values.
  bool SpeedwordsEnabled() const { return edition == Edition::Deluxe && speedwordsEnabled; }
  int GameTimer() const { return SpeedwordsEnabled() ? gameTimer / 2 : gameTimer; }
  int GameTimerSettings() const { return gameTimer; }
  int GameTimerMinutes() const { return GameTimer() / 2; }
  int GameTimerSeconds() const { return gameTimer % 2 != 0 ? 3 : 0; }
  int LossesInARow() const;
  int LettersNextGame() const;
  int EnabledBuiltinListsCount() const { return static_cast<int>(enabledBuiltinLists.size()); }
  int EnabledCustomListsCount() const { return static_cast<int>(enabledCustomLists.size()); }
  int EnabledListsCount() const { return EnabledBuiltinListsCount() + EnabledCustomListsCount(); }

  // Lists.
  void ToggleBuiltinList(const BuiltinListData& list);
  void ToggleCustomList(const WordListData& list);
  bool IsBuiltinListEnabled(const BuiltinListData& list) const;
  bool IsCustomListEnabled(const WordListData& list) const;
  // Enables only the default lists of the current language among `builtinLists`.
  void ResetSelectedLists(const std::vector<BuiltinListData>& builtinLists);

  // Stored form.
  std::string Serialize() const;
  // Reads a stored text into a record. Members that are missing keep their defaults; members of
  // the wrong type keep their defaults too and make the result report false.
  static bool Deserialize(const std::string& text, Settings* out);
  // Reads "Settings" (creating and storing the defaults when absent). An unreadable text is kept
  // under BACKUP_KEY, logged, and the defaults are used for what cannot be read.
  static Settings Load(Preferences& prefs);
  static void Save(Preferences& prefs, const Settings& settings);
  void Save(Preferences& prefs) const { Save(prefs, *this); }

 private:
  void ToggleList(const std::string& name, std::vector<std::string>& list,
                  Event<const std::string&, bool>& event);
};

}  // namespace hg
