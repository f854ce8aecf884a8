// Button click sounds.
#include "presentation/ButtonClickSoundEffect.h"

#include <functional>
#include <map>

#include "frame/Engine.h"

namespace hg {

// Turns clicks, long presses and holds into one sound by routing their events to OnClick.
// AddClickSounds first indexes the engine's press detectors by the button they watch, then walks
// the element tree and attaches one sound component per button. Detectors must therefore have
// their button set before it runs, or they stay silent.
void ButtonClickSoundEffect::SetButton(Element* button, LongClickButton* longClick,
                                       HoldTimeButton* hold) {
  button->onClick.Add([this] { OnClick(); });
  if (longClick) longClick->onLongClick.Add([this] { OnClick(); });
  if (hold) hold->onHoldTimeExpired.Add([this] { OnClick(); });
}

void ButtonClickSoundEffect::OnClick() {
  if (player) player->Play(audioClip, volume);
}

void AddClickSounds(Object* owner, Element* root, AudioPlayer* player, const AudioClipPtr& clip,
                    float volume) {
  std::map<const Element*, LongClickButton*> longClicks;
  std::map<const Element*, HoldTimeButton*> holds;
  for (const auto& o : owner->engine().objects())
    for (const auto& c : o->components()) {
      if (auto* l = dynamic_cast<LongClickButton*>(c.get())) longClicks[l->button()] = l;
      if (auto* h = dynamic_cast<HoldTimeButton*>(c.get())) holds[h->button()] = h;
    }
  auto find = [](const auto& map, const Element* e) {
    auto it = map.find(e);
    return it == map.end() ? nullptr : it->second;
  };
  std::function<void(Element*)> walk = [&](Element* e) {
    // Templates get no sound of their own, but the walk still goes on into their children.
    if (e->type() == ElementType::Button && !e->isTemplate()) {
      auto* sound = owner->AddComponent<ButtonClickSoundEffect>();
      sound->player = player;
      sound->audioClip = clip;
      sound->volume = volume;
      // The fields are set before binding; a button without a detector passes null and sounds on
      // clicks alone.
      sound->SetButton(e, find(longClicks, e), find(holds, e));
    }
    for (const auto& c : e->children()) walk(c.get());
  };
  walk(root);
}

}  // namespace hg
