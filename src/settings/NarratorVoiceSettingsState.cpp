// The voice picker: reading the device's voices, the search, the pages of rows and the previews.
#include "settings/NarratorVoiceSettingsState.h"

#include "presentation/LayoutBinding.h"
#include "presentation/TextBinding.h"

namespace hg {

namespace {

// Lets the player search, hear and choose a narrator voice. ReadVoices fills voices_, ApplySearch
// reduces it to found_, a list of indices into voices_, and Draw puts the first shown_ of those
// into reusable rows before MarkChosen sets the checkmarks. Each step relies on the one before, so
// a change to voices_ must run through ApplySearch before a row is read again. Choose only stores
// the name; the marks follow through the settings subscription.
const char* GroupKey(VoiceQuality quality) {
  switch (quality) {
    case VoiceQuality::High:
      return "voices_group_high";
    case VoiceQuality::Standard:
      return "voices_group_standard";
    case VoiceQuality::Basic:
      return "voices_group_basic";
  }
  return "voices_group_standard";
}

}  // namespace

// An empty voice name stands for the built-in narrator in Choose, Preview and the stored setting.
// Speech, localization and narration may each be null; the code using them then shows no device
// voices or plays no sample.
NarratorVoiceSettingsState* NarratorVoiceSettingsState::Create(Engine& engine, Element* ui,
                                                               Settings& settings, Speech* speech,
                                                               Localization* localization,
                                                               NarrationPlayer* narration) {
  auto* s = CreateComponentObject<NarratorVoiceSettingsState>(engine, "NarratorVoiceSettingsState");
  s->settings = &settings;
  s->speech = speech;
  s->localization = localization;
  s->narration = narration;
  Element* panel = s->panel = Child(ui, "narratorVoicePanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->searchInput = Child(panel, "voiceSearchInput");
  s->countText = Child(panel, "voiceCountText");
  s->scroll = Child(panel, "voiceScroll");
  s->builtinButton = Child(panel, "builtinVoiceButton");
  s->currentEntry = Child(panel, "currentVoiceEntry");
  s->currentButton = Child(panel, "currentVoiceButton");
  s->currentName = Child(panel, "currentVoiceNameText");
  s->currentDetail = Child(panel, "currentVoiceDetailText");
  s->rowContainer = Child(panel, "voiceRows");
  s->rowTemplate = Child(panel, "voiceRowTemplate");
  s->moreButton = Child(panel, "moreVoicesButton");
  s->noneFoundText = Child(panel, "noVoiceFoundText");
  s->searchInput->onValueChanged.Add([s](const std::string& v) { s->OnSearchChanged(v); });
  BindClick(panel, "builtinVoiceButton", [s] { s->Choose(""); });
  BindClick(panel, "builtinVoicePreviewButton", [s] { s->Preview(""); });
  BindClick(panel, "currentVoicePreviewButton", [s] { s->Preview(s->settings->narratorVoice); });
  BindClick(panel, "moreVoicesButton", [s] { s->OnMoreClicked(); });
  return s;
}

void NarratorVoiceSettingsState::OnFirstFrame() {
  SettingsState::OnFirstFrame();
  // The list is read when the screen opens (OnEnableState); while it is hidden, a change of the
  // device's voices or of the language waits for that, so a start costs nothing here.
  auto whileShown = [this] {
    if (panel->ActiveInHierarchy()) ReadVoices();
  };
  // A new choice alters no list, so moving the marks is enough and the scroll position and search
  // stay as they are.
  subscriptions.Add(settings->onNarratorVoiceChanged, [this] { MarkChosen(); });
  subscriptions.Add(settings->onLanguageCodeChanged, whileShown);
  if (speech) subscriptions.Add(speech->onVoicesChanged, whileShown);
}

void NarratorVoiceSettingsState::OnEnableState() {
  SettingsState::OnEnableState();
  // Each visit starts at the top of the whole list.
  query_.clear();
  searchInput->SetValue("");
  scroll->SetScrollPosition(1);
  // Comes last because it filters with query_, which has to be empty by now for the whole list to
  // show.
  ReadVoices();
}

void NarratorVoiceSettingsState::ReadVoices() {
  voices_ =
      speech ? PickerVoices(speech->Voices(), settings->languageCode) : std::vector<VoiceEntry>{};
  searchInput->SetActive(voices_.size() >= kSearchFrom);
  // A hidden field could not be cleared by the player, so a leftover query would go on filtering
  // the list. With 20 voices the field is hidden, with 21 it shows.
  if (!searchInput->active()) {
    query_.clear();
    searchInput->SetValue("");
  }
  ApplySearch();
}

void NarratorVoiceSettingsState::OnSearchChanged(const std::string& query) {
  query_ = query;
  scroll->SetScrollPosition(1);
  ApplySearch();
}

void NarratorVoiceSettingsState::ApplySearch() {
  found_ = FilterVoices(voices_, query_);
  // Every new search falls back to the first page: 120 matches show 50 rows, 8 matches show 8.
  shown_ = std::min(found_.size(), kPageRows);
  const std::string total = Arg(static_cast<int>(voices_.size()));
  if (found_.size() == voices_.size())
    countText->BindText("voices_count", {total});
  else
    countText->BindText("voices_found", {Arg(static_cast<int>(found_.size())), total});
  // A device with no voices at all gets just the count of 0; this message is for a search that
  // matched nothing.
  noneFoundText->SetActive(found_.empty() && !voices_.empty());
  if (noneFoundText->active()) noneFoundText->BindText("voices_none_found", {query_});
  Draw();
}

void NarratorVoiceSettingsState::OnMoreClicked() {
  // With 120 matches, shown_ goes from 50 to 100 and then to 120, where the minimum stops it.
  shown_ = std::min(found_.size(), shown_ + kPageRows);
  Draw();
}

// Creates rows up to the requested index and keeps them for later draws. The returned reference
// holds only until the next row is added, since rows_ may then move its contents.
NarratorVoiceSettingsState::Row& NarratorVoiceSettingsState::RowAt(size_t row) {
  while (rows_.size() <= row) {
    const size_t at = rows_.size();
    Row r;
    r.entry = rowContainer->tree()->Instantiate(*rowTemplate, rowContainer);
    r.group = Child(r.entry, "voiceGroupText");
    r.button = Child(r.entry, "voiceButton");
    r.name = Child(r.entry, "voiceNameText");
    r.detail = Child(r.entry, "voiceDetailText");
    r.preview = Child(r.entry, "voicePreviewButton");
    // A row stands for whichever voice it shows when it is tapped.
    r.button->onClick.Add([this, at] {
      if (at < shown_) Choose(RowVoice(at).name);
    });
    r.preview->onClick.Add([this, at] {
      if (at < shown_) Preview(RowVoice(at).name);
    });
    rows_.push_back(r);
  }
  return rows_[row];
}

void NarratorVoiceSettingsState::Draw() {
  for (size_t i = 0; i < shown_; ++i) {
    Row& r = RowAt(i);
    const VoiceEntry& v = voices_[found_[i]];
    // A title appears where the quality differs from the row above, so voices of one quality must
    // be adjacent. High, High, Basic gives titles on the first and third rows.
    const bool firstOfGroup = i == 0 || voices_[found_[i - 1]].quality != v.quality;
    r.group->SetActive(firstOfGroup);
    if (firstOfGroup) r.group->BindText(GroupKey(v.quality));
    r.name->SetText(v.voice.name);
    r.detail->SetText(v.voice.lang);
    r.entry->SetActive(true);
  }
  // Rows left from a longer result are hidden, not destroyed, and Draw refills them when needed.
  for (size_t i = shown_; i < rows_.size(); ++i) rows_[i].entry->SetActive(false);
  const size_t left = found_.size() - shown_;
  moreButton->SetActive(left > 0);
  if (left > 0) moreButton->BindText("voices_more", {Arg(static_cast<int>(left))});
  MarkChosen();
}

void NarratorVoiceSettingsState::MarkChosen() {
  const std::string& chosen = settings->narratorVoice;
  builtinButton->SetChecked(chosen.empty());
  for (size_t i = 0; i < shown_; ++i) rows_[i].button->SetChecked(RowVoice(i).name == chosen);
  const VoiceEntry* current = nullptr;
  // Looks through voices_ rather than found_, so the current voice stays visible when the search
  // filters it out. A stored voice this list lacks leaves the entry hidden.
  for (const VoiceEntry& v : voices_)
    if (!chosen.empty() && v.voice.name == chosen) current = &v;
  currentEntry->SetActive(current != nullptr);
  if (!current) return;
  currentName->SetText(current->voice.name);
  currentDetail->SetText(current->voice.lang);
  currentButton->SetChecked(true);
}

void NarratorVoiceSettingsState::Choose(const std::string& voiceName) {
  if (settings->narratorVoice != voiceName) settings->SetNarratorVoice(voiceName);
}

void NarratorVoiceSettingsState::Preview(const std::string& voiceName) {
  // One sample at a time: a new one cuts off the one still going.
  StopRoutine(previewRoutine_);
  if (narration) narration->Stop();
  if (speech) speech->Cancel();
  // The stored volume counts in tenths: 7 becomes 0.7.
  const float volume = static_cast<float>(settings->narrationVolume) * 0.1f;
  if (!voiceName.empty()) {
    if (speech && localization)
      speech->Speak(localization->GetString(kSampleKey, {}), voiceName, volume);
    return;
  }
  if (!narration) return;
  if (narration->source) narration->source->volume = volume;
  // The handle is kept so that the next preview can stop this routine.
  previewRoutine_ = StartRoutine(narration->Play(engine(), localization, kSampleKey));
}

}  // namespace hg
