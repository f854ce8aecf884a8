// The options a game is played with, as one record: the persistent `Settings` holds the user's
// choice and the running game's `Session` a copy of it taken when the game starts, so both embed
// this record and a start copies it whole. Each field's stored name and range are rows of the field
// table (model/SettingsFields.h); the defaults are here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/Enums.h"

namespace hg {

struct GameOptions {
  Edition edition = Edition::Base;
  int playerCount = 4;
  Difficulty difficulty = Difficulty::Easy;
  bool narrationEnabled = true;
  int narrationVolume = 10;
  int backgroundAudio = 1;
  int daytimeMusic = 1;
  int backgroundAudioVolume = 5;
  int daytimeMusicVolume = 5;
  bool gameTimerEnabled = true;
  int gameTimer = 4;
  bool oneMinWarningEnabled = true;
  bool thirtySecWarningEnabled = true;
  int roleTimer = 5;
  bool speedwordsEnabled = false;
  int numberOfWords = 0;
  WordChoice wordChoice = WordChoice::AllWords;
  bool colorCodeWordsEnabled = false;
  int randomWordNotes = 10;
  int randomCongrats = 10;
  int randomFail = 10;
  int fortuneTellerLetters = 1;
  bool lettersAutoIncreaseEnabled = true;
  std::vector<std::string> enabledBuiltinLists;
  std::vector<std::string> enabledCustomLists;
  // The device voice that narrates, by name; empty for the built-in pack (as in a record stored
  // before there was a choice).
  std::string narratorVoice;
  // The roles are dealt on this phone and passed round (model/Deal.h); off, as in a record stored
  // before the table could play without the box.
  bool dealRoles = false;
  // The Mayor's answers are counted with token buttons on the day screen (model/AnswerTokens.h);
  // off, as in a record stored before the phone counted them.
  bool answerTokens = false;
  // The tokens of each kind the table has, by the kind's key, where the table changed the
  // content's count; a kind not listed has the content's.
  std::map<std::string, int> answerTokenCounts;
};

}  // namespace hg
