// The click sound of a button: played once, at `volume`, on the app-wide sound-effect player, over
// whatever it is already playing. A long press beside the button clicks too.
#pragma once

#include "frame/Object.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "presentation/LongClickButton.h"

namespace hg {

class ButtonClickSoundEffect : public Component {
 public:
  AudioClipPtr audioClip;
  float volume = 1.0f;

  // The button whose clicks (and, when given, whose long presses) sound.
  void SetButton(Element* button, LongClickButton* longClick = nullptr);
  void OnClick() { Play(audioClip, volume); }
  static void Play(const AudioClipPtr& clip, float volume);
};

// Gives every button under `root` a click sound, on components of `owner`.
void AddClickSounds(Object* owner, Element* root, const AudioClipPtr& clip, float volume);

}  // namespace hg
