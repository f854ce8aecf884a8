// The headless app: platform services, frame stepping and player input.
#include "backends/headless/HeadlessApp.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace hg {

// Drives the app frame by frame without a screen. The constructor sets up the services and diverts
// the log into a vector, and time then moves only through Step, which RunFor and RunUntil call
// repeatedly. The input helpers find an element that accepts input, queue the action under its id
// and step, so the action runs inside the frame loop as real input would.
static std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hushgrove-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path().string();
  return tmpl;
}

HeadlessApp::HeadlessApp(const HeadlessOptions& o)
    : prefs_(o.prefs ? o.prefs : &memoryPrefs),
      http_(o.http),
      room_(o.room),
      files(o.contentRoot.empty() ? DefaultContentRoot() : o.contentRoot,
            o.dataPath.empty() ? (tempDir_ = MakeTempDir()) : o.dataPath,
            o.dataPath.empty() ? tempDir_ + "/Desktop" : o.dataPath + "/Desktop"),
      localization(&files),
      random(o.seed) {
  audio.clipSeconds = o.clipSeconds;
  localization.clipSeconds = o.clipSeconds;
  localization.startLocale = o.locale;
  // Installed in the constructor body, after the host member has been built, so lines logged
  // during the host's construction still go to the previous sink.
  previousSink_ = log::SetSink([this](LogLevel level, const std::string& text) {
    log.push_back({level, text});
  });
}

// Called from the initialiser of `host`, while the object is still being constructed, so every
// member read here must be declared before `host`.
Platform HeadlessApp::Services() {
  Platform p;
  p.prefs = prefs_;
  p.localization = &localization;
  p.audio = &audio;
  p.speech = &speech;
  p.files = &files;
  p.random = &random;
  p.http = http_;
  p.room = room_;
  p.crypto = &crypto;
  p.device = &device;
  p.keys = &keys;
  return p;
}

HeadlessApp::~HeadlessApp() {
  // Restored before the members are destroyed: the sink writes to `log`, which goes away earlier
  // than the host does.
  log::SetSink(std::move(previousSink_));
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

void HeadlessApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    host.Step(frameSeconds);
    if (afterFrame) afterFrame();
    // Nothing draws headlessly; taking the change list as a renderer would keeps memory flat.
    engine.ui().TakeChanges();
  }
}

void HeadlessApp::RunFor(float seconds) {
  // Rounds to the nearest frame, with at least one: at 1/60 s a frame, 0.5 s gives 30 frames and
  // 0.001 s still gives 1.
  const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
  Step(frames < 1 ? 1 : frames);
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  // The limit is in unscaled time, so the game's time scale does not stretch it. `done` is tested
  // before the clock, so a condition that already holds costs no frame and one met on the last
  // frame still counts.
  const double end = engine.time().unscaledTime + maxSeconds;
  while (!done()) {
    if (engine.time().unscaledTime >= end) return false;
    Step();
  }
  return true;
}

Element* HeadlessApp::Find(const std::string& name) {
  return engine.ui().Find(name);
}

Element* HeadlessApp::FindShown(const std::string& name) {
  for (Element* e : engine.ui().root()->FindAll(name))
    if (e->ActiveInHierarchy()) return e;
  return nullptr;
}

bool HeadlessApp::IsShown(const std::string& name) {
  return FindShown(name) != nullptr;
}

std::string HeadlessApp::TextOf(const std::string& name) {
  Element* e = FindShown(name);
  return e ? e->text() : "";
}

bool HeadlessApp::Tap(const std::string& name) {
  for (Element* e : engine.ui().root()->FindAll(name))
    if (e->AcceptsInput()) return Tap(e);
  return false;
}

bool HeadlessApp::Tap(Element* element) {
  if (!element || !element->AcceptsInput()) return false;
  // The id is queued instead of the pointer because the element may be gone when the input runs;
  // the lookup then finds nothing and the tap has no effect, though true is still returned.
  const int id = element->id();
  UiTree* tree = &engine.ui();
  engine.QueueInput([tree, id] {
    if (Element* e = tree->FindById(id)) {
      e->Press();
      e->Release();
      e->Click();
    }
  });
  Step();
  return true;
}

// Sends a press and, after the frames of RunFor, a release, but no click. At the default frame
// length, holding for 0.5 s runs 30 frames and then one more for the release.
bool HeadlessApp::Hold(const std::string& name, float seconds) {
  Element* element = nullptr;
  for (Element* e : engine.ui().root()->FindAll(name))
    if (e->AcceptsInput()) {
      element = e;
      break;
    }
  if (!element) return false;
  const int id = element->id();
  UiTree* tree = &engine.ui();
  engine.QueueInput([tree, id] {
    if (Element* e = tree->FindById(id)) e->Press();
  });
  RunFor(seconds);
  engine.QueueInput([tree, id] {
    if (Element* e = tree->FindById(id)) e->Release();
  });
  Step();
  return true;
}

bool HeadlessApp::Type(const std::string& name, const std::string& text, bool endEdit) {
  Element* element = nullptr;
  for (Element* e : engine.ui().root()->FindAll(name))
    if (e->AcceptsInput()) {
      element = e;
      break;
    }
  if (!element) return false;
  const int id = element->id();
  UiTree* tree = &engine.ui();
  engine.QueueInput([tree, id, text, endEdit] {
    if (Element* e = tree->FindById(id)) {
      e->Edit(text);
      if (endEdit) e->EndEdit();
    }
  });
  Step();
  return true;
}

bool HeadlessApp::LogContains(const std::string& text) const {
  for (const LogLine& l : log)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int HeadlessApp::LogCount(LogLevel level) const {
  int n = 0;
  for (const LogLine& l : log)
    if (l.level == level) ++n;
  return n;
}

}  // namespace hg
