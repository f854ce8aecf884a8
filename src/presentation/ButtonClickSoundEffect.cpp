// Button click sounds.
#include "presentation/ButtonClickSoundEffect.h"

#include <functional>

namespace hg {

void ButtonClickSoundEffect::SetButton(Element* button, LongClickButton* longClick) {
  button->onClick.Add([this] { OnClick(); });
  if (longClick) longClick->onLongClick.Add([this] { OnClick(); });
}

void ButtonClickSoundEffect::OnClick() {
  if (player) player->Play(audioClip, volume);
}

void AddClickSounds(Object* owner, Element* root, AudioPlayer* player, const AudioClipPtr& clip,
                    float volume) {
  std::function<void(Element*)> walk = [&](Element* e) {
    if (e->type() == ElementType::Button && !e->isTemplate()) {
      auto* sound = owner->AddComponent<ButtonClickSoundEffect>();
      sound->player = player;
      sound->audioClip = clip;
      sound->volume = volume;
      sound->SetButton(e);
    }
    for (const auto& c : e->children()) walk(c.get());
  };
  walk(root);
}

}  // namespace hg
