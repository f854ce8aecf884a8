// The click sound of a button: played once, at `volume`, on the app-wide sound-effect player, over
// whatever it is already playing. A long press or a hold of the button clicks too.
#pragma once

#include "frame/Object.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "presentation/AudioPlayer.h"
#include "presentation/HoldTimeButton.h"
#include "presentation/LongClickButton.h"

namespace hg {

class ButtonClickSoundEffect : public Component {
 public:
  AudioPlayer* player = nullptr;  // the app's sound-effect player; none: silent
  AudioClipPtr audioClip;
  float volume = 1.0f;

  // The button whose clicks (and, when given, whose long presses and holds) sound.
  void SetButton(Element* button, LongClickButton* longClick = nullptr,
                 HoldTimeButton* hold = nullptr);
  void OnClick();
};

// Gives every button under `root` a click sound on `player`, on components of `owner`; a long
// press or hold detector of the button (on any object of the engine) sounds too. Call it once the
// screens under `root` and their detectors are built.
void AddClickSounds(Object* owner, Element* root, AudioPlayer* player, const AudioClipPtr& clip,
                    float volume);

}  // namespace hg
