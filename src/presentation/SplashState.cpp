// The splash sequence.
#include "presentation/SplashState.h"

#include <cmath>

#include "frame/FiniteStateMachine.h"
#include "model/AppRecords.h"
#include "model/Session.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "platform/Platform.h"
#include "presentation/LayoutBinding.h"

namespace hg {

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

// Scales along a quarter sine wave, fast at first with `easeOut` and slow at first without.
// Halfway from 0.75 to 1.25, easing out has reached about 1.10 and easing in about 0.90. The
// engine and the element are held by reference and pointer across frames, so both must outlive the
// routine.
Routine Ease(const Engine& engine, Element* element, float from, float to, float seconds,
             bool easeOut) {
  element->SetScale(from);
  float elapsed = 0;
  while (elapsed < seconds) {
    const float p = std::min(elapsed / seconds, 1.0f);
    const float f = easeOut ? std::sin(p * kHalfPi) : 1.0f - std::cos(p * kHalfPi);
    element->SetScale(from + (to - from) * f);
    co_await NextFrame{};
    elapsed += engine.time().deltaTime;
  }
  // The loop ends without drawing the final step, so the exact end value is set here. With
  // `seconds` at 0 or below this is all that happens.
  element->SetScale(to);
}

}  // namespace

Routine EaseOutSine(const Engine& engine, Element* element, float from, float to, float seconds) {
  return Ease(engine, element, from, to, seconds, true);
}

Routine EaseInSine(const Engine& engine, Element* element, float from, float to, float seconds) {
  return Ease(engine, element, from, to, seconds, false);
}

SplashState* SplashState::Create(Engine& engine, Element* ui, AppRecords& records, Device* device,
                                 MessagePanel* messagePanel, Element* loadingPanel) {
  auto* s = CreateComponentObject<SplashState>(engine, "SplashState");
  s->records = &records;
  s->device = device;
  s->splashPanel = Child(ui, "splashPanel");
  s->splashCharactersImage = Child(s->splashPanel, "splashCharactersImage");
  s->splashLogoImage = Child(s->splashPanel, "splashLogoImage");
  s->publisherLogoImage = Child(s->splashPanel, "publisherLogoImage");
  s->messagePanel = messagePanel;
  s->loadingPanel = loadingPanel;
  s->splashPanel->onClick.Add([s] { s->tapped_ = true; });
  return s;
}

void SplashState::OnFirstFrame() {
  // The images stay hidden until Splash() has the language and the word lists ready.
  for (Element* image : {splashCharactersImage, splashLogoImage, publisherLogoImage})
    image->SetActive(false);
  StartRoutine(Splash());
  splashPanel->SetActive(true);
  if (device) device->KeepScreenAwake(true);
}

// Hides the panel only; the request to keep the screen awake stays in force.
void SplashState::OnDisableState() {
  splashPanel->SetActive(false);
}

Routine SplashState::Splash() {
  const Localization* loc = &records->localization;
  log::Info("Waiting for localization system to initialize...");
  // The selected locale is read below, so nothing may go on before localization is initialized.
  co_await WaitUntil{[loc] { return loc->IsInitialized(); }};
  log::Info("Localization system initialized.");

  Settings& settings = records->settings;
  const std::vector<BuiltinListData>& builtinLists = records->content().builtinLists;
  const std::string selected = loc->SelectedLocale();
  log::Info("Stored language: " + settings.languageCode + ", selected locale: " + selected);
  settings.SetLanguageCode(selected, builtinLists);
  settings.Save(records->prefs);
  log::Info("Stored language: " + settings.languageCode + ", selected locale: " + selected);

  // Defaults are chosen only when both kinds of list are empty; a player with a single custom list
  // enabled keeps that choice.
  if (settings.enabledBuiltinLists.empty() && settings.enabledCustomLists.empty())
    settings.ResetSelectedLists(builtinLists);

  records->customLists = CustomListsDatastore::Load(records->prefs, records->files);

  for (Element* image : {splashCharactersImage, splashLogoImage, publisherLogoImage})
    image->SetActive(true);
  // Copied because the flag is cleared below, before the duration is chosen from it. Clearing it
  // makes a later splash in the same session use the short, still version.
  const bool animated = records->session.showAnimatedSplash;
  if (animated) {
    StartRoutine(EaseOutSine(engine(), splashCharactersImage, 0.75f, 1.25f, 5.0f));
    StartRoutine(EaseInSine(engine(), splashLogoImage, 0.75f, 1.25f, 5.0f));
    records->session.showAnimatedSplash = false;
  }
  // The main screen's content is ready: from here on a tap on the splash ends it.
  tapped_ = false;
  // The animated splash outlasts its 5 second easings by half a second.
  const float seconds = animated ? 5.5f : 3.0f;
  float elapsed = 0;
  // At least one frame passes before the tap or the time is checked. Each wait is given the time
  // that remains, so after 1 of 3 seconds it asks for a frame within 2.
  do {
    co_await NextFrameIn{seconds - elapsed};
    elapsed += engine().time().deltaTime;
  } while (elapsed < seconds && !tapped_);
  if (fsm) fsm->ChangeState("MainState");
}

}  // namespace hg
