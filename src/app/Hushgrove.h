// The root of the menu scene: it loads the settings, starts the menu's state machine at
// "SplashState", and serves the menus app-wide things (the built-in lists, difficulty colours,
// localized strings, menu narration, the version). Reached as Hushgrove::Instance(engine) within
// app/; the records it serves belong to the app context, which outlives the menu scene.
#pragma once

#include <string>
#include <vector>

#include "frame/FiniteStateMachine.h"
#include "frame/Singleton.h"
#include "model/AppRecords.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Localization.h"
#include "platform/Ui.h"
#include "presentation/NarrationPlayer.h"

namespace hg {

class Hushgrove : public Singleton<Hushgrove> {
 public:
  FiniteStateMachine* fsm = nullptr;
  Element* logoImage = nullptr;
  NarrationPlayer narration;
  AppRecords& records;
  Settings& settings;  // records.settings, the live record
  // The menu narration's sources and the device that tells the version; none plays or tells none.
  Audio* audio;
  Localization* localization;
  const Device* device;

  Hushgrove(AppRecords& appRecords, Audio* audio, Localization* localization, const Device* device);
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

}  // namespace hg
