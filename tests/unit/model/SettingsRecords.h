// A settings record for the stored-form and session tests.
#pragma once

#include "model/Settings.h"

namespace hg {

// Every field away from its default, with values no setter would allow (reading keeps them).
inline Settings EveryFieldChanged() {
  Settings s;
  s.edition = Edition::Pellacorn;
  s.playerCount = 20;
  s.difficulty = Difficulty::Ridiculous;
  s.narrationEnabled = false;
  s.narrationVolume = -3;
  s.backgroundAudio = 12;
  s.daytimeMusic = 0;
  s.backgroundAudioVolume = 1;
  s.daytimeMusicVolume = 10;
  s.gameTimerEnabled = false;
  s.gameTimer = 2147483647;
  s.oneMinWarningEnabled = false;
  s.thirtySecWarningEnabled = false;
  s.roleTimer = 30;
  s.speedwordsEnabled = true;
  s.numberOfWords = 5;
  s.wordChoice = WordChoice::OnlyProperNouns;
  s.colorCodeWordsEnabled = true;
  s.randomWordNotes = 0;
  s.randomCongrats = 100;
  s.randomFail = -2147483647 - 1;
  s.fortuneTellerLetters = 7;
  s.lettersAutoIncreaseEnabled = false;
  s.enabledBuiltinLists = {"Animals", "Wörter"};
  s.enabledCustomLists = {"say \"hi\"\\-2", "tab\there-0"};
  s.selectedRoles = {0, 8, 8, -1};
  s.languageCode = "de";
  s.narratorVoice = "Kate English";
  return s;
}

}  // namespace hg
