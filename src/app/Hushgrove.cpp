// The menu scene root's non-UI work.
#include "app/Hushgrove.h"

#include "frame/Bootstrapper.h"
#include "platform/Platform.h"
#include "presentation/DifficultyColors.h"

namespace hg {

// Loads the settings into the shared records for the menu and answers small requests from its
// screens. OnCreate does its work only once the bootstrap scene is loaded and RegisterSingleton
// succeeds; started_ records that, and without it OnFirstFrame starts no state and OnQuit saves
// nothing.
Hushgrove::Hushgrove(AppRecords& appRecords) : records(appRecords), settings(appRecords.settings) {}

void Hushgrove::OnCreate() {
  dontDestroyOnLoad = false;  // each load of the menu scene makes a fresh root
  if (!Bootstrapper::IsLoaded()) {
    Bootstrapper::Load(engine());
    return;
  }
  if (!RegisterSingleton()) return;
  started_ = true;
  fsm = GetComponent<FiniteStateMachine>();
  if (platform().audio) narration.source = platform().audio->CreateSource();
  // The record's listeners belong to the screens of the previous menu scene; they are gone.
  settings = Settings();
  // Assigns into the existing record, so the Settings pointers BuildMenuScene gave the screens
  // stay valid.
  settings = Settings::Load();
  // Comes after both assignments, since they write over the record.
  settings.session = &records.session;
}

void Hushgrove::OnFirstFrame() {
  if (started_ && fsm) fsm->PushState("SplashState");
}

// A root that never loaded the settings must not save, or it would overwrite the stored ones with
// a record it did not read.
void Hushgrove::OnQuit() {
  if (started_) Settings::Save(settings);
}

Color Hushgrove::GetDifficultyColor(Difficulty difficulty) const {
  return DifficultyColor(difficulty);
}

LocalizedString Hushgrove::GetLocalizedString(const std::string& tableEntry,
                                              std::vector<std::string> arguments) const {
  return LocalizedString{tableEntry, std::move(arguments)};
}

Routine Hushgrove::PlayAudio(std::string key) {
  return narration.Play(engine(), platform().localization, std::move(key));
}

void Hushgrove::StopAudio() {
  narration.Stop();
}

const std::vector<BuiltinListData>& Hushgrove::builtinLists() const {
  return records.content().builtinLists;
}

int Hushgrove::BuiltinListsCount() const {
  int n = 0;
  for (const BuiltinListData& l : builtinLists())
    if (l.locale == settings.languageCode) ++n;
  return n;
}

std::string Hushgrove::Version() const {
  return platform().device ? platform().device->Version() : HUSHGROVE_VERSION;
}

}  // namespace hg
