// Everything a test or the simulator needs to run the core without a screen: the headless services,
// the app host over them (context, engine, frame pump), a captured log, and input helpers that act
// as a player would (tap a named control, type, press back).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "backends/headless/DiskFiles.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessDevice.h"
#include "backends/headless/HeadlessLocalization.h"
#include "backends/headless/HeadlessSpeech.h"
#include "backends/headless/MemoryPreferences.h"
#include "backends/native/OpenSslCrypto.h"
#include "platform/Platform.h"

namespace hg {

struct LogLine {
  LogLevel level;
  std::string text;
};

struct HeadlessOptions {
  std::string contentRoot;  // default: DefaultContentRoot()
  std::string dataPath;     // default: a fresh temporary folder
  uint64_t seed = 1;
  float clipSeconds = 1.0f;
  std::string locale;            // start locale; default the first available
  Preferences* prefs = nullptr;  // default: in-memory
  Http* http = nullptr;          // default: none (tests of the network install a real client)
  RoomNetwork* room = nullptr;   // default: none (no table room)
};

class HeadlessApp {
  std::string tempDir_;  // first: the file service below is built from it
  Preferences* prefs_;   // the options' store, or memoryPrefs
  Http* http_;           // the options' client, or none
  RoomNetwork* room_;    // the options' table room network, or none

 public:
  explicit HeadlessApp(const HeadlessOptions& options = {});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  MemoryPreferences memoryPrefs;
  DiskFiles files;
  HeadlessLocalization localization;
  HeadlessAudio audio;
  HeadlessSpeech speech;  // no device voices unless a test gives it some
  Random random;
  OpenSslCrypto crypto;
  HeadlessDevice device;
  Keys keys;  // a test presses keys with keys.SetDown between frames
  // The composition root (records, service clients) and the engine with the shared frame pump; a
  // test or the simulator registers the scenes with the context. After the services: the engine's
  // objects release sources and clips on teardown.
  AppHost host{Services()};
  AppContext& context = host.context;
  Engine& engine = host.engine;
  std::vector<LogLine> log;
  float frameSeconds = 1.0f / 60.0f;
  // Called after every frame (the simulator prints what changed).
  std::function<void()> afterFrame;

  // Frames.
  void Step(int frames = 1);
  void RunFor(float seconds);
  // Steps until `done` holds or `maxSeconds` pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 60);

  // The UI as a player sees it.
  UiTree& ui() { return engine.ui(); }
  Element* Find(const std::string& name);       // first element of that name, shown or not
  Element* FindShown(const std::string& name);  // first one active in the hierarchy
  bool IsShown(const std::string& name);
  std::string TextOf(const std::string& name);  // of the first shown element; "" when none
  // Input: queued on the frame loop, then one frame is run. False when no shown, interactable
  // element of that name exists.
  bool Tap(const std::string& name);
  bool Tap(Element* element);
  bool Hold(const std::string& name, float seconds);
  bool Type(const std::string& name, const std::string& text, bool endEdit = true);

  bool LogContains(const std::string& text) const;
  int LogCount(LogLevel level) const;

 private:
  // The services above, as the host takes them.
  Platform Services();
  log::Sink previousSink_;
};

}  // namespace hg
