// String tables from the loaded content; narration packs fetched per locale.
#include "backends/web/WebLocalization.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "backends/web/WebBridge.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/StringFormat.h"
#include "platform/StringTables.h"

namespace hg {

using nlohmann::json;

// Serves the strings and narration clips of one selected locale, with Tick driving the work. Tick
// first settles the start locale, then applies a pending switch, then moves the packs and the
// queued clip loads forward. The page's callbacks record what arrived in packs_ and tableFetches_,
// and a later Tick acts on it. A pack goes from Waiting to Fetching and becomes Ready only when
// both its manifest and its clip data have arrived.
static std::string HeadersJson(const HttpRequest& request) {
  json headers = json::array();
  for (const auto& [name, value] : request.headers) headers.push_back({name, value});
  return headers.dump();
}

WebLocalization::WebLocalization(Files* files, WebAudio* audio) : files_(files), audio_(audio) {
  packRequest = [](const std::string& locale, const std::string& file) {
    HttpRequest r;
    r.url = "packs/" + locale + "/" + file;
    return r;
  };
}

void WebLocalization::LoadLocales() {
  locales_ = ReadLocales(files_);
}

bool WebLocalization::IsAvailable(const std::string& code) const {
  for (const Locale& l : locales_)
    if (l.code == code) return true;
  return false;
}

// Tries the saved choice if it is still among the locales, then the first preferred language that
// matches one, then the first locale. front() needs a non-empty list, which Tick makes sure of
// before it calls this.
std::string WebLocalization::PickStartLocale() const {
  if (char* saved = js_locale_saved()) {
    std::string code = saved;
    // The page's string belongs to this caller, so it is copied and freed before the check can
    // return.
    free(saved);
    if (IsAvailable(code)) return code;
  }
  for (const std::string& language : preferredLanguages) {
    const std::string code = MatchLocale(locales_, language);
    if (!code.empty()) return code;
  }
  return locales_.front().code;
}

bool WebLocalization::LoadTable(const std::string& code) {
  return ReadStringTable(files_, code, &table_);
}

void WebLocalization::SetSelectedLocale(const std::string& code) {
  pendingLocale_ = code;  // checked on the next tick, when the locales are known
}

std::string WebLocalization::GetString(const std::string& key,
                                       const std::vector<std::string>& args) const {
  auto it = table_.find(key);
  // A missing key comes back as itself, so until a table is loaded each lookup returns its own
  // key.
  if (it == table_.end()) return key;
  return FormatMessage(it->second, args, selected_);
}

// Only queues the load, tagged with the locale selected now, so a later switch does not send it to
// another pack. The caller watches isDone on the returned object, which is set from Tick or from
// the decode callback.
std::shared_ptr<ClipLoad> WebLocalization::LoadClip(const std::string& entry) {
  auto load = std::make_shared<ClipLoad>();
  pendingClips_.push_back({selected_, entry, load, false});
  return load;
}

// Manifest and data may arrive in either order, and whichever comes second makes the pack Ready.
// An answer for a pack that is not Fetching is ignored, so a late manifest does not revive a pack
// whose data has failed.
void WebLocalization::OnPackManifest(const std::string& locale, Failure failure,
                                     const std::string& text) {
  auto it = packs_.find(locale);
  if (it == packs_.end() || it->second.state != PackState::Fetching) return;
  Pack& pack = it->second;
  pack.manifestDone = true;
  // After a failed fetch j stays null, so the one shape check below covers both a missing manifest
  // and an unusable one.
  json j = failure == Failure::None ? ParseJson(text) : json();
  if (!j.is_object() || !j.contains("entries") || !j["entries"].is_object()) {
    log::Warning(failure == Failure::None
                     ? "Narration pack manifest of " + locale + " is not valid"
                     : "Narration pack manifest of " + locale + " could not be loaded");
    pack.state = PackState::Failed;
    // A manifest that arrived but does not read is the server's fault.
    pack.failure = failure == Failure::None ? Failure::ServerError : failure;
    return;
  }
  for (auto e = j["entries"].begin(); e != j["entries"].end(); ++e) {
    const json& v = e.value();
    // An entry without a numeric offset and size is skipped while the rest still load. The length
    // is optional and stays 0 when absent.
    if (!v.is_object() || !v.contains("offset") || !v["offset"].is_number() ||
        !v.contains("size") || !v["size"].is_number())
      continue;
    Entry entry;
    entry.offset = v["offset"].get<double>();
    entry.size = v["size"].get<double>();
    if (v.contains("length") && v["length"].is_number()) entry.length = v["length"].get<float>();
    pack.entries[e.key()] = entry;
  }
  // If the data came first, OnPackData left the pack in Fetching because the entries were not
  // there yet.
  if (pack.dataDone) pack.state = pack.dataOk ? PackState::Ready : PackState::Failed;
}

void WebLocalization::OnPackData(const std::string& locale, Failure failure) {
  auto it = packs_.find(locale);
  if (it == packs_.end() || it->second.state != PackState::Fetching) return;
  Pack& pack = it->second;
  pack.dataDone = true;
  pack.dataOk = failure == Failure::None;
  if (!pack.dataOk) {
    log::Warning("Narration pack of " + locale + " could not be loaded");
    pack.state = PackState::Failed;
    pack.failure = failure;
  } else if (pack.manifestDone && pack.state != PackState::Failed) {
    pack.state = PackState::Ready;
  }
}

void WebLocalization::OnPackProgress(const std::string& locale, double received, double total) {
  auto it = packs_.find(locale);
  // Written as a negation so that a NaN total is rejected along with 0; progress then keeps its
  // last value.
  if (it == packs_.end() || !(total > 0)) return;
  it->second.progress = static_cast<float>(std::min(1.0, received / total));
}

float WebLocalization::ClipsProgress() const {
  auto it = packs_.find(selected_);
  if (it == packs_.end()) return initialized_ ? 1 : 0;
  if (it->second.state == PackState::Ready) return 1;
  // A clips file received in full has progress 1, which is reported as 0.99 until the pack is
  // Ready.
  return std::min(it->second.progress, 0.99f);  // the manifest may still be on its way
}

Localization::Failure WebLocalization::ClipsFailure() const {
  auto it = packs_.find(selected_);
  if (it == packs_.end() || it->second.state != PackState::Failed) return Failure::None;
  return it->second.failure;
}

void WebLocalization::RetryClips() {
  for (auto& [locale, pack] : packs_) {
    if (pack.state != PackState::Failed) continue;
    log::Info("Narration pack of " + locale + " is downloaded again");
    // A fresh Pack clears the flags, the entries and the frame count and returns to Waiting, where
    // AdvancePack picks it up from Tick. Clip loads that already ended against the failed pack are
    // not queued again.
    pack = Pack();
  }
}

void WebLocalization::AdvancePack(const std::string& locale, Pack& pack) {
  if (pack.state != PackState::Waiting) return;
  const bool credentialsReady = !packRequestReady || packRequestReady();
  // A frame is counted only while the credentials are missing. With packWaitFrames at 300, the
  // first 299 such calls return and the 300th fetches without them.
  if (!credentialsReady && ++pack.waitedFrames < packWaitFrames) return;
  HttpRequest manifest = packRequest(locale, opus ? "manifest.opus.json" : "manifest.json");
  HttpRequest data = packRequest(locale, opus ? "clips.opus.bin" : "clips.bin");
  pack.state = PackState::Fetching;
  js_pack_fetch(locale.c_str(), manifest.url.c_str(), data.url.c_str(),
                HeadersJson(manifest).c_str());
}

bool WebLocalization::HasTables(const std::string& code) const {
  std::string text;
  return files_->ReadContent("strings/" + code + ".json", &text);
}

WebLocalization::Tables WebLocalization::TablesOf(const std::string& code) {
  if (HasTables(code)) return Tables::Ready;
  // try_emplace inserts only if the code has no record, so repeated calls from Tick send one fetch
  // and then report its state. Failed stays until Tick erases the record, which lets the next call
  // ask again.
  auto [it, added] = tableFetches_.try_emplace(code, Tables::Waiting);
  if (added) js_locale_fetch(code.c_str());
  return it->second;
}

void WebLocalization::OnLocaleContent(const std::string& locale, bool ok) {
  auto it = tableFetches_.find(locale);
  if (it == tableFetches_.end()) return;
  // An ok answer counts only if the strings file can be read, as Tick loads the table on the
  // strength of Ready.
  if (ok && HasTables(locale)) {
    it->second = Tables::Ready;
    return;
  }
  log::Warning("The texts of " + locale + " could not be loaded");
  it->second = Tables::Failed;
}

void WebLocalization::Tick() {
  if (!initialized_) {
    // The content arrives with the start of the core, after this service was made.
    if (locales_.empty()) LoadLocales();
    if (locales_.empty()) return;
    // Picked once and kept over the ticks that wait for its tables.
    if (startLocale_.empty()) startLocale_ = PickStartLocale();
    const Tables tables = TablesOf(startLocale_);
    if (tables == Tables::Waiting) return;
    if (tables == Tables::Failed) {
      // Offline with another locale's texts at hand (the page's guess): start in that one.
      tableFetches_.erase(startLocale_);
      // The loop runs to the end, so the last locale that has its tables wins.
      for (const Locale& l : locales_)
        if (HasTables(l.code)) startLocale_ = l.code;
    }
    selected_ = startLocale_;
    LoadTable(selected_);
    js_set_language(selected_.c_str());
    initialized_ = true;
    packs_[selected_];
  }
  if (!pendingLocale_.empty() && IsAvailable(pendingLocale_) && pendingLocale_ != selected_) {
    // A switch waits for the locale's texts; one that cannot get them keeps the current locale.
    const Tables tables = TablesOf(pendingLocale_);
    if (tables == Tables::Waiting) return;
    if (tables == Tables::Failed) {
      tableFetches_.erase(pendingLocale_);  // asked for again on the next choice
      pendingLocale_.clear();
    }
  }
  if (!pendingLocale_.empty()) {
    std::string code;
    // Emptied before the switch, so a choice that a listener makes during the event below is kept
    // for the next tick.
    code.swap(pendingLocale_);
    if (!IsAvailable(code)) {
      log::Warning("Locale not available: " + code);
    } else if (code != selected_) {
      selected_ = code;
      LoadTable(selected_);
      js_locale_save(selected_.c_str());
      js_set_language(selected_.c_str());
      // Creates a Waiting pack only if the locale has none; going back to an earlier locale reuses
      // its pack without another download.
      packs_[selected_];
      // Raised last, so that listeners already see the new locale and its strings.
      onSelectedLocaleChanged.Raise();
    }
  }
  for (auto& [locale, pack] : packs_) AdvancePack(locale, pack);

  // Clip loads: each waits for its locale's pack, then for the page to decode the clip.
  for (PendingClip& p : pendingClips_) {
    if (p.requested) continue;
    auto packIt = packs_.find(p.locale);
    if (packIt == packs_.end()) {
      p.load->isDone = true;  // asked before any locale was selected
      p.requested = true;
      continue;
    }
    Pack& pack = packIt->second;
    if (pack.state == PackState::Waiting || pack.state == PackState::Fetching) continue;
    p.requested = true;
    auto entry = pack.entries.find(p.entry);
    // A failed pack or an unknown entry ends the load without a clip, so the caller does not wait
    // forever.
    if (pack.state == PackState::Failed || entry == pack.entries.end()) {
      p.load->isDone = true;
      continue;
    }
    // The queue drops p at the end of this tick, so the callback holds its own reference to the
    // load. The holder is needed because the callback is built before LoadPackClip has returned
    // the clip.
    std::shared_ptr<ClipLoad> load = p.load;
    auto holder = std::make_shared<AudioClipPtr>();
    *holder = audio_->LoadPackClip(p.entry, p.locale, entry->second.offset, entry->second.size,
                                   entry->second.length, [load, holder](bool ok) {
                                     if (ok) load->clip = *holder;
                                     load->isDone = true;
                                     holder->reset();
                                   });
  }
  // Removed after the loop, since erasing inside it would invalidate the iteration. Loads still
  // being decoded are gone from the queue too, so LoadingClips covers only the wait for a pack.
  std::erase_if(pendingClips_, [](const PendingClip& p) { return p.requested; });
}

}  // namespace hg
