// The localization service: locales, the selected locale, string tables and narration clips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Event.h"

namespace hg {

struct Locale {
  std::string code;  // identifier code, such as "en"
  std::string name;  // shown name, such as "English"
};

// A localized string not yet resolved: a string-table key and its arguments, as a label binds it.
struct LocalizedString {
  std::string tableEntry;
  std::vector<std::string> arguments;
};

// An asynchronous load of a clip by entry name ("male_" + key) for the selected locale.
struct ClipLoad {
  bool isDone = false;
  AudioClipPtr clip;  // none when the entry does not exist
};

class Localization {
 public:
  virtual ~Localization() = default;
  // True once the tables of the start locale are ready; the service starts asynchronously.
  virtual bool IsInitialized() const = 0;
  virtual std::vector<Locale> AvailableLocales() const = 0;
  virtual std::string SelectedLocale() const = 0;  // the code; empty before initialization
  // Switching is asynchronous: onSelectedLocaleChanged is raised once the new tables are ready.
  virtual void SetSelectedLocale(const std::string& code) = 0;
  Event<> onSelectedLocaleChanged;

  // The string table of the selected locale.
  virtual bool HasString(const std::string& key) const = 0;
  // The formatted text of `key`; the key itself when the table has no entry.
  virtual std::string GetString(const std::string& key,
                                const std::vector<std::string>& args) const = 0;
  // What a device voice says for a narration key: the key's spoken variant where the locale has
  // one, else its caption.
  static constexpr const char* kSpokenSuffix = "#spoken";
  std::string SpeechText(const std::string& key) const {
    const std::string spoken = key + kSpokenSuffix;
    return GetString(HasString(spoken) ? spoken : key, {});
  }
  // Starts loading the clip of `entry` for the selected locale.
  virtual std::shared_ptr<ClipLoad> LoadClip(const std::string& entry) = 0;
  // How much of the selected locale's clips has arrived, 0..1: below 1 while they are still being
  // downloaded or their download failed (ClipsFailure says which), 1 once they are there.
  virtual float ClipsProgress() const { return 1; }
  // Why the selected locale's clips are not there: their download failed for want of a
  // connection, or the server did not send them. None while they download or once they are there.
  enum class Failure { None, Offline, ServerError };
  virtual Failure ClipsFailure() const { return Failure::None; }
  // Downloads again the clips whose download failed (the connection came back, Play was tapped).
  virtual void RetryClips() {}
  // Advances asynchronous work; called once per frame by the frame loop's backend.
  virtual void Tick() {}
};

}  // namespace hg
