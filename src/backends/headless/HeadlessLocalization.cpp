// Headless localization backed by the content string tables.
#include "backends/headless/HeadlessLocalization.h"

#include "platform/Log.h"
#include "platform/StringFormat.h"
#include "platform/StringTables.h"

namespace hg {

// Answers string lookups from a table in memory and lets requests take effect later.
// SetSelectedLocale and LoadClip just queue their work, and Tick carries it out in a fixed order:
// start-up, then a locale switch, then clip loads. Strings come from table_, which stays empty
// until start-up loads it.
HeadlessLocalization::HeadlessLocalization(Files* files)
    : files_(files), locales_(ReadLocales(files)) {}

bool HeadlessLocalization::LoadTable(const std::string& code,
                                     std::map<std::string, std::string>* out) const {
  return ReadStringTable(files_, code, out);
}

void HeadlessLocalization::SetSelectedLocale(const std::string& code) {
  // A second request before the next Tick replaces the first.
  pendingLocale_ = code;
}

bool HeadlessLocalization::HasString(const std::string& key) const {
  return table_.count(key) > 0;
}

std::string HeadlessLocalization::GetString(const std::string& key,
                                            const std::vector<std::string>& args) const {
  auto it = table_.find(key);
  if (it == table_.end()) return key;
  return FormatMessage(it->second, args, selected_);
}

std::shared_ptr<ClipLoad> HeadlessLocalization::LoadClip(const std::string& entry) {
  clipRequests.push_back(entry);
  auto load = std::make_shared<ClipLoad>();
  pendingLoads_.push_back(load);
  pendingEntries_.push_back(entry);
  return load;
}

void HeadlessLocalization::Tick() {
  ++ticks_;
  if (!initialized_ && ticks_ >= initFrames) {
    selected_ = startLocale.empty() ? locales_.front().code : startLocale;
    LoadTable(selected_, &table_);
    initialized_ = true;
  }
  // A switch asked for before start-up waits here and can be applied in the same tick that
  // completes start-up.
  if (initialized_ && !pendingLocale_.empty() && !stallLocaleSwitch) {
    std::string code;
    // Emptied before the event is raised, so a switch requested by a listener is kept for the next
    // Tick.
    code.swap(pendingLocale_);
    if (code != selected_) {
      selected_ = code;
      LoadTable(selected_, &table_);
      onSelectedLocaleChanged.Raise();
    }
  }
  if (stallClipLoads) return;
  for (size_t i = 0; i < pendingLoads_.size(); ++i) {
    const std::string& entry = pendingEntries_[i];
    bool exists = !missingClips.count(entry);
    if (exists && clipsNeedCaption) {
      const std::string prefix = "male_";
      // If the table holds just "intro", the entry "male_intro" exists but plain "intro" does not.
      exists = entry.rfind(prefix, 0) == 0 && HasString(entry.substr(prefix.size()));
    }
    if (exists) {
      auto clip = std::make_shared<AudioClip>();
      clip->name = entry;
      clip->length = clipSeconds;
      pendingLoads_[i]->clip = clip;
    }
    // A missing clip finishes too, with no clip set.
    pendingLoads_[i]->isDone = true;
  }
  pendingLoads_.clear();
  pendingEntries_.clear();
}

}  // namespace hg
