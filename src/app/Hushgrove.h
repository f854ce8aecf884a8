// The root of the menu scene: it loads the settings, starts the menu's state machine at
// "SplashState", and serves the menus app-wide things (settings, custom lists, built-in lists,
// difficulty colours, localized strings, menu narration, the version). Reached as
// Hushgrove::Instance(); the game scene reads the settings through it too, so the settings record
// lives in a process-wide slot that outlives the menu scene.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/FiniteStateMachine.h"
#include "frame/Singleton.h"
#include "model/Content.h"
#include "model/Settings.h"
#include "platform/Audio.h"
#include "platform/Ui.h"

namespace hg {

class CustomListsDatastore;

// A localized string not yet resolved: a key and its arguments.
struct LocalizedString {
  std::string tableEntry;
  std::vector<std::string> arguments;
  std::string Resolve() const;
};

class Hushgrove : public Singleton<Hushgrove> {
 public:
  FiniteStateMachine* fsm = nullptr;
  Element* logoImage = nullptr;
  std::unique_ptr<AudioSource> audioSource;
  Settings& settings;                                    // the live record (see LiveSettings)
  CustomListsDatastore* customListsDatastore = nullptr;  // set by the splash
  std::string voice = "male";
  std::map<Difficulty, Color> difficultyColors;

  Hushgrove();
  ~Hushgrove() override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnQuit() override;

  Color GetDifficultyColor(Difficulty difficulty) const;
  LocalizedString GetLocalizedString(const std::string& tableEntry,
                                     std::vector<std::string> arguments = {}) const;
  Routine PlayAudio(std::string tableEntryReference);
  void StopAudio();
  int BuiltinListsCount() const;
  std::string Version() const;
  const std::vector<BuiltinListData>& builtinLists() const;
  // False when the root found no bootstrap scene and only asked for it.
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// The settings record the running app edits; it stays readable while a game runs.
Settings& LiveSettings();
// The custom list store held for the menu root (owned here so it outlives a scene).
std::unique_ptr<CustomListsDatastore>& LiveCustomLists();

}  // namespace hg
