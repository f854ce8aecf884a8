// Localization in the browser. A locale's string tables come in its own content file: the page
// hands over the one of the likely start locale with the shared content, before the core starts,
// so the service is usually ready on its first tick; any other is fetched when its locale is
// chosen, and the choice takes effect once it is there. A locale's narration pack is fetched
// when the locale becomes selected, after the first screen is up: the Ogg Opus variant
// (manifest.opus.json + clips.opus.bin) where the page found that the browser decodes Opus, else
// the MP3 one (manifest.json + clips.bin). A clip load waits for the pack and for the page to
// decode the clip. A pack that did not arrive is Failed, with the reason, until RetryClips (the
// page calls it when the connection returns) fetches it again. The user's locale choice is
// remembered by the page; without one, the browser's preferred languages pick the start locale.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/web/WebAudio.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Localization.h"

namespace hg {

class WebLocalization : public Localization {
 public:
  WebLocalization(Files* files, WebAudio* audio);

  bool IsInitialized() const override { return initialized_; }
  // Empty until the service has initialized (on its first tick).
  std::vector<Locale> AvailableLocales() const override { return locales_; }
  std::string SelectedLocale() const override { return initialized_ ? selected_ : ""; }
  void SetSelectedLocale(const std::string& code) override;
  bool HasString(const std::string& key) const override { return table_.count(key) > 0; }
  std::string GetString(const std::string& key,
                        const std::vector<std::string>& args) const override;
  std::shared_ptr<ClipLoad> LoadClip(const std::string& entry) override;
  float ClipsProgress() const override;
  Failure ClipsFailure() const override;
  void RetryClips() override;
  void Tick() override;
  // Some clip asked for still waits for its locale's pack.
  bool LoadingClips() const { return !pendingClips_.empty(); }

  // The browser's preferred language codes, best first ("de-AT", "en").
  std::vector<std::string> preferredLanguages;
  // Which variant of the packs to fetch; the page's decode test decides before the core starts.
  bool opus = false;
  // The request for one file of a locale's pack ("manifest.json", "clips.bin"); set by the app to
  // reach the content-pack service. Default: packs/<locale>/<file> on the page's origin.
  std::function<HttpRequest(const std::string& locale, const std::string& file)> packRequest;
  // Pack fetches wait until this holds (the service's credentials are ready), at most
  // packWaitFrames frames.
  std::function<bool()> packRequestReady;
  int packWaitFrames = 300;

  // From the page; `failure` says why a file did not arrive (None when it did).
  void OnPackManifest(const std::string& locale, Failure failure, const std::string& text);
  void OnPackData(const std::string& locale, Failure failure);
  void OnPackProgress(const std::string& locale, double received, double total);
  // The page handed over a locale's content files (ok) or could not fetch them.
  void OnLocaleContent(const std::string& locale, bool ok);

 private:
  struct Entry {
    double offset = 0, size = 0;
    float length = 0;
  };
  enum class PackState { Waiting, Fetching, Ready, Failed };
  struct Pack {
    PackState state = PackState::Waiting;
    bool manifestDone = false, dataDone = false, dataOk = false;
    Failure failure = Failure::None;  // once Failed: why
    int waitedFrames = 0;
    float progress = 0;  // of the clips file, 0..1
    std::map<std::string, Entry> entries;
  };
  struct PendingClip {
    std::string locale, entry;
    std::shared_ptr<ClipLoad> load;
    bool requested = false;
  };
  // Whether a locale's string tables are there: Waiting asks the page for them (once).
  enum class Tables { Waiting, Ready, Failed };
  Tables TablesOf(const std::string& code);
  bool HasTables(const std::string& code) const;
  std::map<std::string, Tables> tableFetches_;
  std::string startLocale_;
  void LoadLocales();
  bool LoadTable(const std::string& code);
  std::string PickStartLocale() const;
  bool IsAvailable(const std::string& code) const;
  void AdvancePack(const std::string& locale, Pack& pack);
  Files* files_;
  WebAudio* audio_;
  std::vector<Locale> locales_;
  std::string selected_;
  std::string pendingLocale_;
  std::map<std::string, std::string> table_;
  bool initialized_ = false;
  std::map<std::string, Pack> packs_;
  std::vector<PendingClip> pendingClips_;
};

}  // namespace hg
