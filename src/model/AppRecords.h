// The app-wide records the logic reads: the live settings record, the game session, the custom-list
// store and the content (cards, presets, built-in word lists). The app context owns the one
// instance and hands a reference down to the scenes, the screens and the session; nothing reaches
// it through a global.
#pragma once

#include <memory>

#include "model/ChosenWords.h"
#include "model/Content.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace hg {

struct AppRecords {
  AppRecords(Preferences& prefs, const Files& files, Random& random,
             const Localization& localization)
      : prefs(prefs), files(files), random(random), localization(localization), chosenWords(prefs) {
    settings.session = &session;
  }
  AppRecords(const AppRecords&) = delete;
  AppRecords& operator=(const AppRecords&) = delete;

  // The services the records and the session read and write through.
  Preferences& prefs;
  const Files& files;
  Random& random;
  const Localization& localization;  // the selected locale picks the built-in lists

  // The record the menus edit; the game reads it too, so it outlives every scene.
  Settings settings;
  // The running game; it outlives the game scene, which Play again loads anew.
  Session session;
  // The played words, which the session keeps from repeating.
  ChosenWords chosenWords;
  // Loaded by the splash (with the one-time import of older lists); none before.
  std::unique_ptr<CustomListsDatastore> customLists;

  // Read through the platform's content files on first use.
  GameContent& content();
  // Replaces the content (tests and tools); none loads the shipped content again on next use.
  void SetContent(std::unique_ptr<GameContent> replacement) { content_ = std::move(replacement); }

 private:
  std::unique_ptr<GameContent> content_;
};

}  // namespace hg
