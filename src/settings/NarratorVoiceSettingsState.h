// The narrator's voice picker, reached from the audio settings: the built-in narrator first, then
// the device's voices for the selected language, best first and grouped by quality, with their
// number, a search field once there are more than kSearchFrom of them, a preview on every row and
// the current voice marked. A tap on a row chooses that voice (stored by name, as before); the
// built-in narrator is always the first row, so going back to it is one tap on this screen, and a
// chosen device voice is repeated under it, so it is seen (and heard) wherever it is in the list.
//
// A phone may offer thousands of voices: the rows are drawn a page of kPageRows at a time (the
// last row offers the next page), and the row elements are kept and refilled when the search
// changes, so typing redraws at most the rows on show.
#pragma once

#include <string>
#include <vector>

#include "platform/Localization.h"
#include "platform/Speech.h"
#include "presentation/NarrationPlayer.h"
#include "settings/SettingsState.h"
#include "settings/VoiceList.h"

namespace hg {

class NarratorVoiceSettingsState : public SettingsState {
 public:
  static constexpr size_t kPageRows = 50;
  static constexpr size_t kSearchFrom = 21;  // a search field from this many device voices
  // The line the previews say: a clip of the pack for the built-in narrator, the same text
  // spoken by a device voice.
  static constexpr const char* kSampleKey = "audio_voice_sample_text";

  Element* searchInput = nullptr;
  Element* countText = nullptr;
  Element* content = nullptr;  // the scroll view's content, scrolled to the top on each visit
  Element* builtinButton = nullptr;
  Element* currentEntry = nullptr;  // the chosen device voice's row under the built-in narrator
  Element* currentButton = nullptr;
  Element* currentName = nullptr;
  Element* currentDetail = nullptr;
  Element* rowContainer = nullptr;
  Element* rowTemplate = nullptr;
  Element* moreButton = nullptr;
  Element* noneFoundText = nullptr;
  Element* scroll = nullptr;
  Speech* speech = nullptr;
  Localization* localization = nullptr;
  NarrationPlayer* narration = nullptr;  // the menu's, for the built-in narrator's sample

  static NarratorVoiceSettingsState* Create(Engine& engine, Element* ui, Settings& settings,
                                            Speech* speech, Localization* localization,
                                            NarrationPlayer* narration);

  void OnFirstFrame() override;
  void OnEnableState() override;
  void OnBackButtonClicked() override { GoTo("AudioSettingsState"); }

  // The device's voices for the language in the list's order, and those the search leaves.
  const std::vector<VoiceEntry>& Voices() const { return voices_; }
  const std::vector<size_t>& Found() const { return found_; }
  size_t RowsShown() const { return shown_; }
  // The voice of the shown row `row` (0 = the first device voice).
  const SpeechVoice& RowVoice(size_t row) const { return voices_[found_[row]].voice; }
  struct Row {
    Element* entry = nullptr;
    Element* group = nullptr;  // the group's title, on the first row of a group
    Element* button = nullptr;
    Element* name = nullptr;
    Element* detail = nullptr;
    Element* preview = nullptr;
  };
  const std::vector<Row>& Rows() const { return rows_; }

  void OnSearchChanged(const std::string& query);
  void OnMoreClicked();
  void Choose(const std::string& voiceName);
  // Says the sample with that voice ("" = the built-in narrator's clip).
  void Preview(const std::string& voiceName);

 private:
  void ReadVoices();  // the device's voices changed or the screen opens
  void ApplySearch();
  void Draw();
  void MarkChosen();
  Row& RowAt(size_t row);

  std::vector<VoiceEntry> voices_;
  std::vector<size_t> found_;
  std::vector<Row> rows_;
  std::string query_;
  size_t shown_ = 0;
  RoutineHandle previewRoutine_;
};

}  // namespace hg
