// The audio settings: narration on/off and volume, the background track (off or one of twelve)
// and its volume, the daytime music on/off and its volume, and the narrator's voice: the built-in
// pack or one of the device's voices, by name, shown on a button that opens the voice picker, and
// a button that says a sample with the chosen device voice (the voice rows are hidden where the
// device offers no voice for the language). The buttons only call the settings' setters; the
// change handlers redraw the captions and toggles.
#pragma once

#include <string>
#include <vector>

#include "platform/Localization.h"
#include "platform/Speech.h"
#include "presentation/TextBinding.h"
#include "presentation/ToggleButton.h"
#include "settings/SettingsState.h"

namespace hg {

class AudioSettingsState : public SettingsState {
 public:
  ToggleButton narrationEnabledButton;
  TextBinding narrationEnabledStringEvent;
  TextBinding narrationVolumeStringEvent;
  ToggleButton backgroundAudioButton;
  ToggleButton daytimeMusicButton;
  TextBinding backgroundAudioStringEvent;
  TextBinding daytimeMusicStringEvent;
  TextBinding backgroundAudioVolumeStringEvent;
  TextBinding daytimeMusicVolumeStringEvent;
  TextBinding narratorVoiceStringEvent;
  Element* narratorVoiceRow = nullptr;
  Element* narratorVoiceSampleRow = nullptr;
  Speech* speech = nullptr;
  Localization* localization = nullptr;

  static AudioSettingsState* Create(Engine& engine, Element* ui, Settings& settings, Speech* speech,
                                    Localization* localization);

  // Whether the device has a voice for the language.
  bool OffersVoices() const;
  void OnNarratorVoiceChanged();
  void OnNarratorVoiceButtonClicked() { GoTo("NarratorVoiceSettingsState"); }
  void OnNarratorVoiceSampleClicked();

  void OnFirstFrame() override;
  void OnNarrationEnabledChanged();
  void OnBackgroundAudioChanged();
  void OnDaytimeMusicChanged();

  void OnNarrationEnabledButtonClicked() {
    settings->SetNarrationEnabled(!settings->narrationEnabled);
  }
  void OnNarrationVolumeSubtractButtonClicked() {
    settings->SetNarrationVolume(settings->narrationVolume - 1);
  }
  void OnNarrationVolumeAddButtonClicked() {
    settings->SetNarrationVolume(settings->narrationVolume + 1);
  }
  void OnBackgroundAudioButtonClicked() {
    settings->SetBackgroundAudio(settings->backgroundAudio + 1);
  }
  void OnBackgroundAudioVolumeSubtractButtonClicked() {
    settings->SetBackgroundAudioVolume(settings->backgroundAudioVolume - 1);
  }
  void OnBackgroundAudioVolumeAddButtonClicked() {
    settings->SetBackgroundAudioVolume(settings->backgroundAudioVolume + 1);
  }
  void OnDaytimeMusicAudioButtonClicked() { settings->SetDaytimeMusic(settings->daytimeMusic + 1); }
  void OnDaytimeMusicVolumeSubtractButtonClicked() {
    settings->SetDaytimeMusicVolume(settings->daytimeMusicVolume - 1);
  }
  void OnDaytimeMusicVolumeAddButtonClicked() {
    settings->SetDaytimeMusicVolume(settings->daytimeMusicVolume + 1);
  }
};

}  // namespace hg
