// The menu scene root's non-UI work.
#include "app/Hushgrove.h"

#include "frame/Bootstrapper.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "platform/Platform.h"

namespace hg {

Settings& LiveSettings() {
  static Settings settings;
  return settings;
}

std::unique_ptr<CustomListsDatastore>& LiveCustomLists() {
  static std::unique_ptr<CustomListsDatastore> store;
  return store;
}

std::string LocalizedString::Resolve() const {
  return platform().localization ? platform().localization->GetString(tableEntry, arguments)
                                 : tableEntry;
}

Hushgrove::Hushgrove() : settings(LiveSettings()) {
  difficultyColors[Difficulty::Easy] = {0, 1, 0, 1};
  difficultyColors[Difficulty::Medium] = {1, 1, 0, 1};
  difficultyColors[Difficulty::Hard] = {1, 0, 0, 1};
  difficultyColors[Difficulty::Ridiculous] = {1, 0, 1, 1};
}

Hushgrove::~Hushgrove() = default;

void Hushgrove::OnCreate() {
  dontDestroyOnLoad = false;  // each load of the menu scene makes a fresh root
  if (!Bootstrapper::IsLoaded()) {
    Bootstrapper::Load();
    return;
  }
  if (!RegisterSingleton()) return;
  started_ = true;
  fsm = GetComponent<FiniteStateMachine>();
  if (platform().audio) audioSource = platform().audio->CreateSource();
  // The record's listeners belong to the screens of the previous menu scene; they are gone.
  settings = Settings();
  settings = Settings::Load();
}

void Hushgrove::OnFirstFrame() {
  if (started_ && fsm) fsm->PushState("SplashState");
}

void Hushgrove::OnQuit() {
  if (started_) Settings::Save(settings);
}

Color Hushgrove::GetDifficultyColor(Difficulty difficulty) const {
  auto it = difficultyColors.find(difficulty);
  return it == difficultyColors.end() ? Color{} : it->second;
}

LocalizedString Hushgrove::GetLocalizedString(const std::string& tableEntry,
                                              std::vector<std::string> arguments) const {
  return LocalizedString{tableEntry, std::move(arguments)};
}

Routine Hushgrove::PlayAudio(std::string key) {
  Localization* loc = platform().localization;
  if (!loc || !audioSource) co_return;
  std::shared_ptr<ClipLoad> load = loc->LoadClip(voice + "_" + key);
  while (!load->isDone) co_await NextFrame{};
  audioSource->clip = load->clip;
  audioSource->Play();
  while (audioSource->IsPlaying()) co_await NextFrame{};
}

void Hushgrove::StopAudio() {
  if (audioSource) audioSource->Stop();
}

const std::vector<BuiltinListData>& Hushgrove::builtinLists() const {
  return SharedContent().builtinLists;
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
