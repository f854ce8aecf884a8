// The audio settings screen.
#include "settings/AudioSettingsState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Finds the panel's elements, then describes the captions and binds the buttons. The callbacks
// hold the raw pointer `s`, so they must not run after the state is gone. `speech` and
// `localization` may be null, and the code that uses them checks. Listening to the settings and
// the first drawing wait for OnFirstFrame.
AudioSettingsState* AudioSettingsState::Create(Engine& engine, Element* ui, Settings& settings,
                                               Speech* speech, Localization* localization) {
  auto* s = CreateComponentObject<AudioSettingsState>(engine, "AudioSettingsState");
  s->settings = &settings;
  s->speech = speech;
  s->localization = localization;
  Element* panel = s->panel = Child(ui, "audioSettingsPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->narrationEnabledButton = MenuToggle(Child(panel, "narrationEnabledButton"));
  s->backgroundAudioButton = MenuToggle(Child(panel, "backgroundAudioButton"));
  s->daytimeMusicButton = MenuToggle(Child(panel, "daytimeMusicButton"));
  // The argument is a function, not a value, so it reads the setting when it is called rather than
  // fixing what it was at creation. The other captions work the same way.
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
  s->narratorVoiceRow = Child(panel, "narratorVoiceRow");
  s->narratorVoiceSampleRow = Child(panel, "narratorVoiceSampleRow");
  s->narratorVoiceStringEvent = {
      Child(panel, "narratorVoiceText"), "audio_narrator_voice", [s] {
        const std::string& name = s->settings->narratorVoice;
        // An empty voice name stands for the built-in narrator, so the caption shows a translated
        // label instead. A chosen device voice is shown by its own name. Without localization the
        // name is passed on even when empty.
        if (!name.empty() || !s->localization) return std::vector{name};
        return std::vector{s->localization->GetString("audio_voice_builtin", {})};
      }};
  BindClick(panel, "narratorVoiceButton", [s] { s->OnNarratorVoiceButtonClicked(); });
  BindClick(panel, "narratorVoiceSampleButton", [s] { s->OnNarratorVoiceSampleClicked(); });
  BindClick(panel, "narrationEnabledButton", [s] { s->OnNarrationEnabledButtonClicked(); });
  // The volume handlers pass the current value plus or minus one without checking it, so any limit
  // has to be applied by the setters. They do not redraw either: the caption follows from the
  // change event subscribed to in OnFirstFrame.
  BindClick(panel, "narrationVolumeSubtractButton",
            [s] { s->OnNarrationVolumeSubtractButtonClicked(); });
  BindClick(panel, "narrationVolumeAddButton", [s] { s->OnNarrationVolumeAddButtonClicked(); });
  // Unlike the narration button, which flips a bool, this one and the daytime music button ask for
  // the current number plus one.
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
  // These handlers run on later changes only, which is why each caption and toggle is also drawn
  // once at the end of this method. A new setting on this screen needs both parts, or it starts
  // out stale or stops following its setting.
  subscriptions.Add(settings->onNarrationEnabledChanged, [this] { OnNarrationEnabledChanged(); });
  subscriptions.Add(settings->onNarrationVolumeChanged,
                    [this] { narrationVolumeStringEvent.Refresh(); });
  subscriptions.Add(settings->onBackgroundAudioChanged, [this] { OnBackgroundAudioChanged(); });
  subscriptions.Add(settings->onDaytimeMusicChanged, [this] { OnDaytimeMusicChanged(); });
  subscriptions.Add(settings->onBackgroundAudioVolumeChanged,
                    [this] { backgroundAudioVolumeStringEvent.Refresh(); });
  subscriptions.Add(settings->onDaytimeMusicVolumeChanged,
                    [this] { daytimeMusicVolumeStringEvent.Refresh(); });
  subscriptions.Add(settings->onNarratorVoiceChanged, [this] { OnNarratorVoiceChanged(); });
  // The device's list of voices can change while the screen exists, and that may show or hide the
  // voice rows, so it shares the handler of the chosen voice.
  if (speech) subscriptions.Add(speech->onVoicesChanged, [this] { OnNarratorVoiceChanged(); });
  OnNarrationEnabledChanged();
  narrationVolumeStringEvent.Refresh();
  OnNarratorVoiceChanged();
  OnBackgroundAudioChanged();
  OnDaytimeMusicChanged();
  backgroundAudioVolumeStringEvent.Refresh();
  daytimeMusicVolumeStringEvent.Refresh();
}

void AudioSettingsState::OnNarrationEnabledChanged() {
  narrationEnabledStringEvent.Refresh();
  narrationEnabledButton.SetToggleButtonState(settings->narrationEnabled);
}

bool AudioSettingsState::OffersVoices() const {
  // Only voices that fit the current language count: a device with voices for other languages
  // alone offers none.
  return speech && !VoicesForLocale(speech->Voices(), settings->languageCode).empty();
}

void AudioSettingsState::OnNarratorVoiceChanged() {
  // A chosen voice keeps its row visible even when the device lists none for the language, so the
  // player can still see it and open the picker. The sample row also needs a chosen voice: with
  // voices on offer but the built-in narrator in use, only the first row shows.
  const bool offered = OffersVoices() || !settings->narratorVoice.empty();
  narratorVoiceRow->SetActive(offered);
  narratorVoiceSampleRow->SetActive(offered && !settings->narratorVoice.empty());
  narratorVoiceStringEvent.Refresh();
}

void AudioSettingsState::OnNarratorVoiceSampleClicked() {
  // The sample is spoken by a device voice, so there is nothing to say it with while the built-in
  // narrator is chosen.
  if (!speech || !localization || settings->narratorVoice.empty()) return;
  // The volume setting counts in tenths: 7 is spoken at 0.7. The sample uses the narration volume,
  // so it follows the buttons on this screen, but it does not look at whether narration is
  // switched on.
  speech->Speak(localization->GetString("audio_voice_sample_text", {}), settings->narratorVoice,
                settings->narrationVolume * 0.1f);
}

void AudioSettingsState::OnBackgroundAudioChanged() {
  backgroundAudioStringEvent.Refresh();
  // The setting is a number, with 0 for off and a higher one for a track, so the toggle is lit the
  // same for track 1 and track 5; the caption is what receives the number itself.
  backgroundAudioButton.SetToggleButtonState(settings->backgroundAudio > 0);
}

void AudioSettingsState::OnDaytimeMusicChanged() {
  daytimeMusicStringEvent.Refresh();
  // Also kept as a number, so it is compared with 0 here, while narrationEnabled goes to its
  // toggle directly.
  daytimeMusicButton.SetToggleButtonState(settings->daytimeMusic > 0);
}

}  // namespace hg
