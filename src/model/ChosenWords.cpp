// The played-word history.
#include "model/ChosenWords.h"

#include "model/Session.h"
#include "platform/Log.h"

namespace hg {

void ChosenWords::Load() {
  Preferences* prefs = &prefs_;
  if (!prefs->HasKey(KEY)) {
    chosenWords_.clear();
    Save();
  }
  // A value stored as something other than text (an integer under the key) cannot be read as
  // a history: keep it aside and start a new one.
  const std::string marker = "\x01";
  std::string text = prefs->GetString(KEY, marker);
  if (text == marker) {
    // A new history replaces the stored value only once a copy of it is safe elsewhere.
    if (prefs->SetString(BACKUP_KEY, std::to_string(prefs->GetInt(KEY, 0)))) {
      log::Error("Stored played words could not be read; the value is kept under " +
                 std::string(BACKUP_KEY));
      prefs->SetString(KEY, "");
    } else {
      log::Error(
          "Stored played words could not be read and could not be kept aside; an empty "
          "history is used and the stored value is left as it is");
    }
    text.clear();
  }
  chosenWords_ = SplitWords(text);
  counts_.clear();
  for (const auto& w : chosenWords_) ++counts_[w];
  loaded_ = true;
}

void ChosenWords::EnsureLoaded() {
  if (!loaded_) Load();
}

void ChosenWords::Save() {
  std::string text;
  for (size_t i = 0; i < chosenWords_.size(); ++i) {
    if (i) text += ',';
    text += chosenWords_[i];
  }
  prefs_.SetString(KEY, text);
}

void ChosenWords::AddWord(const std::string& word) {
  EnsureLoaded();
  chosenWords_.push_back(word);
  ++counts_[word];
  Save();
}

void ChosenWords::Clear() {
  EnsureLoaded();
  chosenWords_.clear();
  counts_.clear();
  Save();
}

bool ChosenWords::Contains(const std::string& word) {
  EnsureLoaded();
  return counts_.count(word) > 0;
}

const std::vector<std::string>& ChosenWords::GetList() {
  EnsureLoaded();
  return chosenWords_;
}

}  // namespace hg
