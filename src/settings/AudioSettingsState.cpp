// The audio settings screen.
#include "settings/AudioSettingsState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

AudioSettingsState* AudioSettingsState::Create(Engine& engine, Element* ui, Settings& settings) {
  auto* s = CreateComponentObject<AudioSettingsState>(engine, "AudioSettingsState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "audioSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->narrationEnabledButton = MenuToggle(Child(panel, "narrationEnabledButton"));
  s->backgroundAudioButton = MenuToggle(Child(panel, "backgroundAudioButton"));
  s->daytimeMusicButton = MenuToggle(Child(panel, "daytimeMusicButton"));
  s->narrationEnabledStringEvent = {Child(panel, "narrationEnabledText"), "audio_narration", [s] {
                                      return std::vector{Arg(s->settings->narrationEnabled)};
                                    }};
  s->narrationVolumeStringEvent = {Child(panel, "narrationVolumeText"), "audio_narration_volume",
                                   [s] { return std::vector{Arg(s->settings->narrationVolume)}; }};
  s->backgroundAudioStringEvent = {Child(panel, "backgroundAudioText"), "audio_background",
                                   [s] { return std::vector{Arg(s->settings->backgroundAudio)}; }};
  s->backgroundAudioVolumeStringEvent = {
      Child(panel, "backgroundAudioVolumeText"), "audio_background_volume",
      [s] { return std::vector{Arg(s->settings->backgroundAudioVolume)}; }};
  s->daytimeMusicStringEvent = {Child(panel, "daytimeMusicText"), "audio_daytime_music",
                                [s] { return std::vector{Arg(s->settings->daytimeMusic)}; }};
  s->daytimeMusicVolumeStringEvent = {
      Child(panel, "daytimeMusicVolumeText"), "audio_daytime_music_volume",
      [s] { return std::vector{Arg(s->settings->daytimeMusicVolume)}; }};
  BindClick(panel, "narrationEnabledButton", [s] { s->OnNarrationEnabledButtonClicked(); });
  BindClick(panel, "narrationVolumeSubtractButton",
            [s] { s->OnNarrationVolumeSubtractButtonClicked(); });
  BindClick(panel, "narrationVolumeAddButton", [s] { s->OnNarrationVolumeAddButtonClicked(); });
  BindClick(panel, "backgroundAudioButton", [s] { s->OnBackgroundAudioButtonClicked(); });
  BindClick(panel, "backgroundAudioVolumeSubtractButton",
            [s] { s->OnBackgroundAudioVolumeSubtractButtonClicked(); });
  BindClick(panel, "backgroundAudioVolumeAddButton",
            [s] { s->OnBackgroundAudioVolumeAddButtonClicked(); });
  BindClick(panel, "daytimeMusicButton", [s] { s->OnDaytimeMusicAudioButtonClicked(); });
  BindClick(panel, "daytimeMusicVolumeSubtractButton",
            [s] { s->OnDaytimeMusicVolumeSubtractButtonClicked(); });
  BindClick(panel, "daytimeMusicVolumeAddButton",
            [s] { s->OnDaytimeMusicVolumeAddButtonClicked(); });
  return s;
}

void AudioSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  subscriptions.Add(settings->onNarrationEnabledChanged, [this] { OnNarrationEnabledChanged(); });
  subscriptions.Add(settings->onNarrationVolumeChanged,
                    [this] { narrationVolumeStringEvent.Refresh(); });
  subscriptions.Add(settings->onBackgroundAudioChanged, [this] { OnBackgroundAudioChanged(); });
  subscriptions.Add(settings->onDaytimeMusicChanged, [this] { OnDaytimeMusicChanged(); });
  subscriptions.Add(settings->onBackgroundAudioVolumeChanged,
                    [this] { backgroundAudioVolumeStringEvent.Refresh(); });
  subscriptions.Add(settings->onDaytimeMusicVolumeChanged,
                    [this] { daytimeMusicVolumeStringEvent.Refresh(); });
  OnNarrationEnabledChanged();
  narrationVolumeStringEvent.Refresh();
  OnBackgroundAudioChanged();
  OnDaytimeMusicChanged();
  backgroundAudioVolumeStringEvent.Refresh();
  daytimeMusicVolumeStringEvent.Refresh();
}

void AudioSettingsState::OnNarrationEnabledChanged() {
  narrationEnabledStringEvent.Refresh();
  narrationEnabledButton.SetToggleButtonState(settings->narrationEnabled);
}

void AudioSettingsState::OnBackgroundAudioChanged() {
  backgroundAudioStringEvent.Refresh();
  backgroundAudioButton.SetToggleButtonState(settings->backgroundAudio > 0);
}

void AudioSettingsState::OnDaytimeMusicChanged() {
  daytimeMusicStringEvent.Refresh();
  daytimeMusicButton.SetToggleButtonState(settings->daytimeMusic > 0);
}

}  // namespace hg
