// The menu scene root's non-UI work.
#include "app/Hushgrove.h"

#include "frame/Bootstrapper.h"
#include "presentation/DifficultyColors.h"

namespace hg {

// Ties the menu root to the bootstrap scene: OnCreate either asks for that scene and stops, or
// registers the singleton, loads the settings and sets started_, which the first-frame and quit
// hooks test before acting. The settings member is a reference into the app's records, so loading
// and saving work on the same object that the screens are given.
Hushgrove::Hushgrove(AppRecords& appRecords, Audio* audio, Localization* localization,
                     const Device* device)
    : records(appRecords),
      settings(appRecords.settings),
      audio(audio),
      localization(localization),
      device(device) {}

void Hushgrove::OnCreate() {
  dontDestroyOnLoad = false;  // each load of the menu scene makes a fresh root
  if (!Bootstrapper::IsLoaded(engine())) {
    Bootstrapper::Load(engine());
    return;
  }
  // A root that does not register leaves started_ false, so it pushes no splash state and writes
  // no settings on quit.
  if (!RegisterSingleton()) return;
  started_ = true;
  fsm = GetComponent<FiniteStateMachine>();
  if (audio) narration.source = audio->CreateSource();
  // The record's listeners belong to the screens of the previous menu scene; they are gone.
  settings = Settings();
  settings = Settings::Load(records.prefs);
  // Has to follow the load, because that assignment replaces the whole record.
  settings.session = &records.session;
}

void Hushgrove::OnFirstFrame() {
  if (started_ && fsm) fsm->PushState("SplashState");
}

void Hushgrove::OnQuit() {
  if (started_) Settings::Save(records.prefs, settings);
}

Color Hushgrove::GetDifficultyColor(Difficulty difficulty) const {
  return DifficultyColor(difficulty);
}

LocalizedString Hushgrove::GetLocalizedString(const std::string& tableEntry,
                                              std::vector<std::string> arguments) const {
  return LocalizedString{tableEntry, std::move(arguments)};
}

Routine Hushgrove::PlayAudio(std::string key) {
  return narration.Play(engine(), localization, std::move(key));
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
  // Without a device the version compiled into the program is returned.
  return device ? device->Version() : HUSHGROVE_VERSION;
}

}  // namespace hg
