// Settings: setter rules, events and the stored JSON form.
#include "model/Settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "model/AnswerTokens.h"
#include "model/Session.h"
#include "model/SettingsFields.h"
#include "model/wordlists/WordListData.h"
#include "platform/Log.h"

namespace hg {

using ojson = nlohmann::ordered_json;

// Applies the rules for changing the settings and turns the record into its JSON text and back. A
// setter typically fits the value to its field's range, stores it and then raises the event, so a
// handler that reads the record already sees the new value. Writing and reading walk the same
// field table, so both forms stay in step. Reading writes straight into the fields: it raises no
// events and applies no ranges. The losses in a row live in the session, outside the stored text.
PlayerCountRange PlayerCountLimits(Edition edition) {
  switch (UsableEdition(edition)) {
    case Edition::Deluxe:
      return {2, 20};
    case Edition::Base:
      return {4, 10};
    default:
      return {4, 11};
  }
}

// The new edition is stored first because SetPlayerCount takes its limits from it. Handlers of the
// player count event therefore already see the new edition, while the edition event comes last,
// when the count fits.
void Settings::SetEdition(Edition value) {
  edition = value;
  // The flag keeps its value, but SpeedwordsEnabled() and GameTimer() depend on the edition too,
  // so their listeners are told again.
  if (value == Edition::Deluxe) SetSpeedwordsEnabled(speedwordsEnabled);
  // Switching to Pellacorn keeps the count as it is.
  if (value == Edition::Deluxe || value == Edition::Base || value == Edition::Classic) {
    const PlayerCountRange range = PlayerCountLimits(value);
    // Clamped here because SetPlayerCount alone would wrap: 15 players going to a range of 4 to 10
    // become 10, not 4. The second argument of Fit matters only to the Default rule.
    SetPlayerCount(FieldRange{range.min, range.max, OutOfRange::Clamp}.Fit(playerCount, range.min));
  }
  onEditionChanged.Raise();
}

void Settings::SetPlayerCount(int value) {
  const PlayerCountRange range = PlayerCountLimits(edition);
  // With a range of 4 to 10, 11 becomes 4, so counting up cycles; a value below the minimum, such
  // as 3, is kept.
  playerCount = FieldRange{range.min, range.max, OutOfRange::WrapPastMax}.Fit(value, range.min);
  onPlayerCountChanged.Raise();
}

void Settings::SetDifficulty(int value) {
  // An out-of-range number becomes the default difficulty, so the cast gets a number within the
  // table's range.
  difficulty = static_cast<Difficulty>(FitToRange<&GameOptions::difficulty>(value));
  onDifficultyChanged.Raise();
}

void Settings::SetNarrationEnabled(bool value) {
  narrationEnabled = value;
  onNarrationEnabledChanged.Raise();
}
void Settings::SetNarrationVolume(int value) {
  narrationVolume = FitToRange<&GameOptions::narrationVolume>(value);
  onNarrationVolumeChanged.Raise();
}
void Settings::SetBackgroundAudio(int value) {
  // Wraps only at the top: 13 becomes 0, so stepping past the last track turns the audio off.
  backgroundAudio = FitToRange<&GameOptions::backgroundAudio>(value);
  onBackgroundAudioChanged.Raise();
}
void Settings::SetDaytimeMusic(int value) {
  daytimeMusic = FitToRange<&GameOptions::daytimeMusic>(value);
  onDaytimeMusicChanged.Raise();
}
void Settings::SetBackgroundAudioVolume(int value) {
  backgroundAudioVolume = FitToRange<&GameOptions::backgroundAudioVolume>(value);
  onBackgroundAudioVolumeChanged.Raise();
}
void Settings::SetDaytimeMusicVolume(int value) {
  daytimeMusicVolume = FitToRange<&GameOptions::daytimeMusicVolume>(value);
  onDaytimeMusicVolumeChanged.Raise();
}
void Settings::SetGameTimerEnabled(bool value) {
  gameTimerEnabled = value;
  onGameTimerEnabledChanged.Raise();
}
void Settings::SetGameTimer(int value) {
  // Clamped to 1 to 10 and stored unhalved; GameTimer() does the halving for speedwords on each
  // read.
  gameTimer = FitToRange<&GameOptions::gameTimer>(value);
  onGameTimerChanged.Raise();
}
void Settings::SetGameTimerSettings(int value) {
  SetGameTimer(value);
}
void Settings::SetOneMinWarningEnabled(bool value) {
  oneMinWarningEnabled = value;
  onOneMinWarningEnabledChanged.Raise();
}
void Settings::SetThirtySecWarningEnabled(bool value) {
  thirtySecWarningEnabled = value;
  onThirtySecWarningEnabledChanged.Raise();
}
void Settings::SetRoleTimer(int value) {
  roleTimer = FitToRange<&GameOptions::roleTimer>(value);
  onRoleTimerChanged.Raise();
}
void Settings::SetSpeedwordsEnabled(bool value) {
  speedwordsEnabled = value;
  onSpeedwordsEnabledChanged.Raise();
  // Switching speedwords can change what GameTimer() returns while gameTimer itself stays: in the
  // Deluxe edition a stored 8 reads as 4.
  onGameTimerChanged.Raise();
}
void Settings::SetNumberOfWords(int value) {
  // Wraps both ways: 6 becomes 0 and -1 becomes 5.
  numberOfWords = FitToRange<&GameOptions::numberOfWords>(value);
  onNumberOfWordsChanged.Raise();
}
void Settings::SetWordChoice(int value) {
  wordChoice = static_cast<WordChoice>(FitToRange<&GameOptions::wordChoice>(value));
  onWordChoiceChanged.Raise();
}
void Settings::SetColorCodeWordsEnabled(bool value) {
  colorCodeWordsEnabled = value;
  onColorCodeWordsEnabledChanged.Raise();
}
void Settings::SetRandomWordNotes(int value) {
  randomWordNotes = FitToRange<&GameOptions::randomWordNotes>(value);
  onRandomWordNotesChanged.Raise();
}
void Settings::SetRandomCongrats(int value) {
  randomCongrats = FitToRange<&GameOptions::randomCongrats>(value);
  onRandomCongratsChanged.Raise();
}
void Settings::SetRandomFail(int value) {
  randomFail = FitToRange<&GameOptions::randomFail>(value);
  onRandomFailChanged.Raise();
}
void Settings::SetFortuneTellerLetters(int value) {
  fortuneTellerLetters = FitToRange<&GameOptions::fortuneTellerLetters>(value);
  onFortuneTellerLettersChanged.Raise();
  // A newly chosen letter count starts without the increase from earlier losses, even when the
  // number is the same. With 3 letters and 2 losses the next game has 5; choosing 4 then gives 4.
  // Handlers of the event above still see the old losses.
  SetLossesInARow(0);
}
void Settings::SetLettersAutoIncreaseEnabled(bool value) {
  lettersAutoIncreaseEnabled = value;
  onLettersAutoIncreaseEnabledChanged.Raise();
}
void Settings::SetLossesInARow(int value) {
  // Without a session the value is dropped, yet both events are raised.
  if (session) session->lossesInARow = value;
  onLossesInARowChanged.Raise();
  onLettersNextGameChanged.Raise();
}

int Settings::LossesInARow() const {
  return session ? session->lossesInARow : 0;
}
int Settings::LettersNextGame() const {
  // The range of fortuneTellerLetters does not limit this sum: 10 letters and 2 losses give 12.
  return fortuneTellerLetters + LossesInARow();
}

void Settings::SetNarratorVoice(const std::string& value) {
  narratorVoice = value;
  onNarratorVoiceChanged.Raise();
}

void Settings::SetDealRoles(bool value) {
  dealRoles = value;
  onDealRolesChanged.Raise();
}

void Settings::SetAnswerTokens(bool value) {
  answerTokens = value;
  onAnswerTokensChanged.Raise();
}

void Settings::SetAnswerTokenCount(const std::string& key, int value, int contentCount) {
  // Clamping comes before the comparison, so -1 counts as 0 and removes the entry when the
  // content's count is 0.
  value = std::clamp(value, 0, kMaxTokenCount);
  if (value == contentCount)
    answerTokenCounts.erase(key);
  else
    answerTokenCounts[key] = value;
  onAnswerTokenCountsChanged.Raise();
}

void Settings::SetPlayerName(int seat, const std::string& value) {
  // A negative seat is ignored without an event; cast to size_t below, it would become a huge
  // index.
  if (seat < 0) return;
  if (playerNames.size() <= static_cast<size_t>(seat))
    playerNames.resize(static_cast<size_t>(seat) + 1);
  playerNames[static_cast<size_t>(seat)] = value;
  onPlayerNamesChanged.Raise();
}

void Settings::SetLanguageCode(const std::string& value,
                               const std::vector<BuiltinListData>& builtinLists) {
  // Setting the same language again must not reset the lists the user has chosen.
  if (value == languageCode) return;
  languageCode = value;
  // Needs the new languageCode, which it compares with each list's locale.
  ResetSelectedLists(builtinLists);
  onLanguageCodeChanged.Raise();
  if (value != "en" && edition != Edition::Base) {
    log::Info("languageCode is " + value + "; switching to " + EditionName(Edition::Base) +
              " edition");
    // Runs after the language event, whose handlers still see the old edition; it also clamps the
    // player count to the Base range.
    SetEdition(Edition::Base);
  }
}

// Adds the name at the end or removes it; the event's bool is the new state. `name` must not refer
// to an element of `list`, because it is still used after the erase.
void Settings::ToggleList(const std::string& name, std::vector<std::string>& list,
                          Event<const std::string&, bool>& event) {
  auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end()) {
    list.push_back(name);
    event.Raise(name, true);
  } else {
    list.erase(it);
    event.Raise(name, false);
  }
}

void Settings::ToggleBuiltinList(const BuiltinListData& list) {
  ToggleList(list.listName, enabledBuiltinLists, onEnabledBuiltinListsChanged);
}

void Settings::ToggleCustomList(const WordListData& list) {
  ToggleList(list.ListKey(), enabledCustomLists, onEnabledCustomListsChanged);
}

bool Settings::IsBuiltinListEnabled(const BuiltinListData& list) const {
  return std::find(enabledBuiltinLists.begin(), enabledBuiltinLists.end(), list.listName) !=
         enabledBuiltinLists.end();
}

bool Settings::IsCustomListEnabled(const WordListData& list) const {
  return std::find(enabledCustomLists.begin(), enabledCustomLists.end(), list.ListKey()) !=
         enabledCustomLists.end();
}

// Replaces the built-in selection without raising a list event, and leaves the custom lists alone.
void Settings::ResetSelectedLists(const std::vector<BuiltinListData>& builtinLists) {
  enabledBuiltinLists = {};
  for (const BuiltinListData& l : builtinLists)
    if (l.isDefault && l.locale == languageCode) enabledBuiltinLists.push_back(l.listName);
}

std::string Settings::Serialize() const {
  // The ordered JSON type keeps members in insertion order, which makes the table's row order the
  // stored order.
  ojson j;
  ForEachSettingsField([&](const auto& field) {
    const auto& value = this->*field.member;
    if (field.storedWhenSet && value == std::decay_t<decltype(value)>{}) return;
    if constexpr (std::is_enum_v<std::decay_t<decltype(value)>>)
      j[field.name] = static_cast<int>(value);
    else
      j[field.name] = value;
  });
  return j.dump();
}

namespace {
// Reads one member when present; a member of the wrong type leaves the field and marks `ok` false.
struct Reader {
  // Only a reference, so the parsed JSON must outlive the reader. Each Read checks contains()
  // first, because operator[] on a const object requires the key to exist.
  const ojson& j;
  bool ok = true;
  void Read(const char* k, int* v) {
    if (!j.contains(k)) return;
    if (j[k].is_number_integer()) {
      const auto x = j[k].get<long long>();
      // A whole number such as 3000000000 does not fit an int; it counts as unreadable instead of
      // being cut down.
      if (x >= INT32_MIN && x <= INT32_MAX) {
        *v = static_cast<int>(x);
        return;
      }
    }
    ok = false;
  }
  void Read(const char* k, bool* v) {
    if (!j.contains(k)) return;
    if (j[k].is_boolean())
      *v = j[k].get<bool>();
    else
      ok = false;
  }
  template <class E>
  requires std::is_enum_v<E>
  void Read(const char* k, E* v) {
    // Starts from the current value, so a missing or unreadable member writes the same enum value
    // back. A number outside the enum's range is kept as stored.
    int x = static_cast<int>(*v);
    Read(k, &x);
    *v = static_cast<E>(x);
  }
  void Read(const char* k, std::string* v) {
    if (!j.contains(k)) return;
    if (j[k].is_string())
      *v = j[k].get<std::string>();
    else
      ok = false;
  }
  void Read(const char* k, std::vector<std::string>* v) {
    if (!j.contains(k)) return;
    // Filled separately and moved over only when complete: ["a", 5] leaves the field as it was,
    // not holding just "a".
    std::vector<std::string> out;
    if (j[k].is_array()) {
      for (const auto& e : j[k]) {
        if (!e.is_string()) {
          ok = false;
          return;
        }
        out.push_back(e.get<std::string>());
      }
      *v = std::move(out);
    } else {
      ok = false;
    }
  }
  void Read(const char* k, std::map<std::string, int>* v) {
    if (!j.contains(k)) return;
    std::map<std::string, int> out;
    if (j[k].is_object()) {
      for (auto it = j[k].begin(); it != j[k].end(); ++it) {
        // The type test must come first, since get throws on a value that is not a number.
        if (!it.value().is_number_integer() || it.value().get<long long>() < INT32_MIN ||
            it.value().get<long long>() > INT32_MAX) {
          ok = false;
          return;
        }
        out[it.key()] = static_cast<int>(it.value().get<long long>());
      }
      *v = std::move(out);
    } else {
      ok = false;
    }
  }
  void Read(const char* k, std::vector<int>* v) {
    if (!j.contains(k)) return;
    std::vector<int> out;
    if (j[k].is_array()) {
      for (const auto& e : j[k]) {
        if (!e.is_number_integer()) {
          ok = false;
          return;
        }
        out.push_back(e.get<int>());
      }
      *v = std::move(out);
    } else {
      ok = false;
    }
  }
};
}  // namespace

bool Settings::Deserialize(const std::string& text, Settings* s) {
  // With exceptions turned off, a syntax error gives a discarded value, which the next line turns
  // into false with the record untouched.
  const ojson j = ojson::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  Reader r{j};
  // One bad member does not stop the others, so a false result can still leave a partly filled
  // record. Members without a row in the table are ignored.
  ForEachSettingsField([&](const auto& field) { r.Read(field.name, &(s->*field.member)); });
  return r.ok;
}

Settings Settings::Load(Preferences& prefs) {
  Settings settings;
  // A first start stores the defaults and then reads them back through the same path as any later
  // start.
  if (!prefs.HasKey(KEY)) Save(prefs, settings);
  const std::string text = prefs.GetString(KEY, "");
  if (!Deserialize(text, &settings)) {
    // The defaults replace the stored text only once a copy of it is safe elsewhere.
    if (prefs.SetString(BACKUP_KEY, text)) {
      log::Error("Stored settings could not be read; the unreadable text is kept under " +
                 std::string(BACKUP_KEY));
      // When only some members were bad, this writes the ones that could be read together with
      // defaults for the rest.
      Save(prefs, settings);
    } else {
      log::Error(
          "Stored settings could not be read and could not be kept aside; the defaults "
          "are used and the stored text is left as it is");
    }
  }
  return settings;
}

void Settings::Save(Preferences& prefs, const Settings& settings) {
  prefs.SetString(KEY, settings.Serialize());
}

}  // namespace hg
