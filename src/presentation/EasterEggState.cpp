// The easter egg's narration loop and its two entrances.
#include "presentation/EasterEggState.h"

#include <nlohmann/json.hpp>

#include "frame/FiniteStateMachine.h"
#include "platform/JsonText.h"
#include "platform/Platform.h"
#include "presentation/LayoutBinding.h"

namespace hg {

// Runs a screen that speaks random sentences. Create loads the fragment lists, then binds the
// close button and the drag area; a long enough downward drag changes the state machine to this
// state, and enabling it starts the PlayAudio routine. Each round of that routine builds a
// sentence in audio and awaits its fragments one by one. ClosePanel silences the narration,
// returns to MainState and stops the routine, which has no end of its own.
EasterEggState* EasterEggState::Create(Engine& engine, Element* ui, Element* dragArea,
                                       NarrationPlayer& narration, Audio* audio, const Files& files,
                                       Keys* keys, Random& random, Localization& localization) {
  auto* s = CreateComponentObject<EasterEggState>(engine, "EasterEggState");
  s->narration = &narration;
  s->keys = keys;
  s->random = &random;
  s->localization = &localization;
  s->panel = Child(ui, "easterEggPanel");
  if (audio) s->source = audio->CreateSource();
  s->LoadFragments(files);
  s->BindInput(dragArea);
  return s;
}

void EasterEggState::BindInput(Element* dragArea) {
  BindClick(panel, "closeButton", [this] { ClosePanel(); });
  dragArea->onPress.Add([this] { BeginDrag(); });
  dragArea->onDrag.Add([this](float dx, float dy) { Dragging(dx, dy); });
}

bool EasterEggState::LoadFragments(const Files& files) {
  std::string text;
  if (!files.ReadContent("easteregg/fragments.json", &text)) {
    log::Warning("Easter egg fragments not found");
    return false;
  }
  const nlohmann::json j = ParseJson(text);
  if (!j.is_object()) {
    log::Warning("Easter egg fragments are not readable");
    return false;
  }
  auto read = [&j](const char* name, std::vector<std::string>* out) {
    // Checked first because operator[] on a const json object requires the key to exist.
    if (!j.contains(name) || !j[name].is_array()) return;
    for (const auto& v : j[name])
      if (v.is_string()) out->push_back(v.get<std::string>());
  };
  read("characteristics", &characteristics);
  read("clothes", &clothes);
  read("color", &color);
  read("look", &look);
  read("material", &material);
  read("narrator", &narrator);
  read("wait", &wait);
  return true;
}

// "en_male_tree" becomes "tree"; a name without the prefix, or shorter than it, comes back whole.
std::string EasterEggState::KeyOf(const std::string& clipName) {
  static const std::string prefix = "en_male_";
  return clipName.compare(0, prefix.size(), prefix) == 0 ? clipName.substr(prefix.size())
                                                         : clipName;
}

void EasterEggState::OnEnableState() {
  panel->SetActive(true);
  StartRoutine(PlayAudio());
}

void EasterEggState::OnDisableState() {
  panel->SetActive(false);
}

void EasterEggState::OnUpdate() {
  if (keys && keys->WentDown(Key::Back)) ClosePanel();
}

void EasterEggState::ClosePanel() {
  narration->Stop();
  if (fsm) fsm->ChangeState("MainState");
  audio.clear();
  StopAllRoutines();
  panelShowing = false;
  panel->SetActive(false);
}

void EasterEggState::BeginDrag() {
  mousePos = {};
  newMousePos = {};
}

void EasterEggState::Dragging(float dx, float dy) {
  // Summed even when the check below returns, so movement during the splash still counts once
  // another screen is current.
  newMousePos.x += dx;
  newMousePos.y += dy;
  // The header is under the finger on every screen; the splash (still loading the lists) and a
  // game being loaded (no screen current) are not left for the egg.
  State* current = fsm ? fsm->CurrentState() : nullptr;
  if (!current || current->name() == "SplashState") return;
  // Drag events of 40 and 30 pixels total 70 and do nothing; 10 more make 80 and open the screen.
  // panelShowing then keeps the rest of the drag from opening it again.
  if (newMousePos.y - mousePos.y > 75 && !panelShowing) {
    log::Info("Push EasterEgg State");
    if (fsm) fsm->ChangeState("EasterEggState");
    ShowPanel();
  }
}

void EasterEggState::ShowPanel() {
  panel->SetActive(true);
  panelShowing = true;
}

const std::string& EasterEggState::RandomOf(const std::vector<std::string>& clips) const {
  // Static, because a reference to it is returned; Speak ends at once on this empty name.
  static const std::string none;
  if (clips.empty()) return none;
  // The result is used as an index, so Range must leave out its upper bound.
  const int i = random ? random->Range(0, static_cast<int>(clips.size())) : 0;
  return clips[static_cast<size_t>(i)];
}

void EasterEggState::BuildRandomAudioClip() {
  audio.clear();
  if (narrator.size() < 4) {
    log::Warning("Easter egg needs four narrator fragments");
    return;
  }
  // The order of the narrator list matters: entry 0 opens the sentence and entries 1 to 3 end it,
  // around the description and a look. That makes six fragments in case 0 and seven otherwise.
  audio.push_back(narrator[0]);
  switch (random ? random->Range(0, 3) : 0) {
    case 0:
      audio.push_back(RandomOf(characteristics));
      break;
    case 1:
      audio.push_back(RandomOf(color));
      audio.push_back(RandomOf(clothes));
      break;
    default:
      audio.push_back(RandomOf(color));
      audio.push_back(RandomOf(characteristics));
      break;
  }
  audio.push_back(RandomOf(look));
  audio.push_back(narrator[1]);
  audio.push_back(narrator[2]);
  audio.push_back(narrator[3]);
  if ((random ? random->Range(1, 100) : 1) > 80) useWait = true;
}

Routine EasterEggState::Speak(const std::string& clipName) {
  if (clipName.empty()) co_return;
  co_await narration->Play(engine(), localization, KeyOf(clipName));
}

Routine EasterEggState::PlayAudio() {
  auto rootPlaying = [this] { return narration->IsPlaying(); };
  for (;;) {
    co_await WaitSeconds{1.0f};
    BuildRandomAudioClip();
    // A copy, because ClosePanel clears audio and the loop must not walk a vector that can change
    // while it is suspended.
    const std::vector<std::string> sentence = audio;
    for (const std::string& clip : sentence) {
      if (source && source->IsPlaying()) {
        co_await WaitWhile{rootPlaying};
        continue;
      }
      co_await Speak(clip);
      co_await WaitWhile{rootPlaying};
    }
    if (useWait) {
      co_await WaitSeconds{2.0f};
      useWait = false;
      // The reference holds across the await: it names an element of wait or the static empty
      // string.
      const std::string& line = RandomOf(wait);
      log::Info(KeyOf(line));
      co_await Speak(line);
    }
    co_await WaitSeconds{10.0f};
  }
}

}  // namespace hg
