// Localization for tests and the simulator: string tables read from content/strings, narration
// clips with a known length. Asynchronous steps complete on the next Tick (one frame) unless a test
// asks them to stall.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Localization.h"

namespace hg {

class HeadlessLocalization : public Localization {
 public:
  explicit HeadlessLocalization(Files* files);

  bool IsInitialized() const override { return initialized_; }
  std::vector<Locale> AvailableLocales() const override { return locales_; }
  std::string SelectedLocale() const override { return initialized_ ? selected_ : ""; }
  void SetSelectedLocale(const std::string& code) override;
  bool HasString(const std::string& key) const override;
  std::string GetString(const std::string& key,
                        const std::vector<std::string>& args) const override;
  std::shared_ptr<ClipLoad> LoadClip(const std::string& entry) override;
  void Tick() override;

  // Test knobs.
  std::string startLocale;         // the locale chosen at start (default: the first available)
  int initFrames = 1;              // ticks before IsInitialized
  bool stallLocaleSwitch = false;  // a switch is never reported
  bool stallClipLoads = false;     // clip loads never finish
  float clipsProgress = 1;         // below 1: the clips are still "downloading"
  float ClipsProgress() const override { return clipsProgress; }
  Failure clipsFailure = Failure::None;  // why the clips did not arrive
  Failure ClipsFailure() const override { return clipsFailure; }
  int clipRetries = 0;  // RetryClips calls
  void RetryClips() override { ++clipRetries; }
  float clipSeconds = 1.0f;               // length of every clip
  bool clipsNeedCaption = true;           // "male_" + key exists only when key has a caption
  std::set<std::string> missingClips;     // entries that do not exist
  std::vector<std::string> clipRequests;  // every entry asked for, in order

 private:
  bool LoadTable(const std::string& code, std::map<std::string, std::string>* out) const;
  Files* files_;
  std::vector<Locale> locales_;
  std::string selected_;
  std::map<std::string, std::string> table_;
  bool initialized_ = false;
  int ticks_ = 0;
  std::string pendingLocale_;
  std::vector<std::shared_ptr<ClipLoad>> pendingLoads_;
  std::vector<std::string> pendingEntries_;
};

}  // namespace hg
