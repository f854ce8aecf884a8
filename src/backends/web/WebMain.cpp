// The browser app: the platform services of the web backend, the scenes, and the entry points
// that web/platform.js calls: start, one animation frame, input, and the answers to the page's
// asynchronous work (fetch, digests, decoded clips, packs).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppHost.h"
#include "backends/web/AppServices.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebBridge.h"
#include "backends/web/WebCrypto.h"
#include "backends/web/WebDevice.h"
#include "backends/web/WebFiles.h"
#include "backends/web/WebHttp.h"
#include "backends/web/WebLocalization.h"
#include "backends/web/WebPreferences.h"
#include "backends/web/WebRoom.h"
#include "backends/web/WebSpeech.h"
#include "backends/web/WebUi.h"
#include "frame/FiniteStateMachine.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace hg {
namespace {

struct WebApp {
  WebPreferences prefs;
  WebFiles files;
  WebAudio audio;
  WebSpeech speech;
  WebLocalization localization{&files, &audio};
  Random random;
  WebHttp http;
  WebCrypto crypto;
  WebDevice device;
  Keys keys;
  WebRoomNetwork room;
  AppHost host{Services()};  // after the services: its objects release sources and clips
  double timeScale = 1;
  int pressedPointers = 0;

  Platform Services() {
    Platform p;
    p.prefs = &prefs;
    p.localization = &localization;
    p.audio = &audio;
    p.speech = &speech;
    p.files = &files;
    p.random = &random;
    p.http = &http;
    p.crypto = &crypto;
    p.device = &device;
    p.keys = &keys;
    p.room = &room;
    return p;
  }
};

WebApp* g_app = nullptr;
std::string g_joinCode;  // the table the page was opened to join, handed over before the start
WebFiles* g_pendingContent = nullptr;

}  // namespace
}  // namespace hg

using hg::g_app;
using hg::g_pendingContent;

extern "C" {

// One file of the content bundles, handed over before the start (the shared content and the
// likely start locale's) or when a locale's own content arrives. The page parses the bundles
// itself: WebKit's optimizing WebAssembly tier now and then made the core's parse of the whole
// bundle (173 KB in one hot loop, compiled while it ran) fail on intact bytes.
EMSCRIPTEN_KEEPALIVE void hg_content(const char* path, const char* text) {
  if (g_app) {
    g_app->files.AddContent(path ? path : "", text ? text : "");
    return;
  }
  if (!g_pendingContent) g_pendingContent = new hg::WebFiles();
  g_pendingContent->AddContent(path ? path : "", text ? text : "");
}

// A locale's content asked for by js_locale_fetch: its files were handed over (ok) or not.
EMSCRIPTEN_KEEPALIVE void hg_locale_content(const char* locale, int ok) {
  if (g_app) g_app->localization.OnLocaleContent(locale ? locale : "", ok != 0);
}

// Starts the core with the content handed over: `languages` the browser's preferred languages
// joined by ",", `seed` the random seed, `timeScale` the test time scale (1 for play), `opus`
// whether the browser decodes Ogg Opus (the page's decode test).
EMSCRIPTEN_KEEPALIVE int hg_start(const char* languages, double seed, double timeScale, int opus) {
  using namespace hg;
  if (g_app) return 1;
  g_app = new WebApp();
  WebApp& app = *g_app;
  log::SetSink([](LogLevel level, const std::string& text) {
    js_log(static_cast<int>(level), text.c_str());
  });
  if (g_pendingContent) {
    app.files = std::move(*g_pendingContent);
    delete g_pendingContent;
    g_pendingContent = nullptr;
  }
  if (!app.files.HasContent()) {
    log::Error("The content bundle could not be read");
    return 0;
  }
  std::string langs = languages ? languages : "";
  for (size_t start = 0; start <= langs.size();) {
    size_t comma = langs.find(',', start);
    if (comma == std::string::npos) comma = langs.size();
    if (comma > start)
      app.localization.preferredLanguages.push_back(langs.substr(start, comma - start));
    start = comma + 1;
  }
  app.random.Seed(static_cast<uint64_t>(seed));
  app.timeScale = timeScale > 0 ? timeScale : 1;
  app.audio.rate = app.timeScale;
  app.speech.rate = app.timeScale;
  app.localization.opus = opus != 0;

  ConfigureAppServices(app.localization, app.host.context);
  app.host.context.joinCode = hg::g_joinCode;
  RegisterScenes(app.host.engine, app.host.context);
  app.host.engine.LoadSceneNow("Bootstrapper");
  return 1;
}

// The page was opened by a table's join link (/?join=CODE): the app starts as that player's phone.
EMSCRIPTEN_KEEPALIVE void hg_join_code(const char* code) {
  hg::g_joinCode = code ? code : "";
}

// A table room socket's event (WebRoom.h).
EMSCRIPTEN_KEEPALIVE void hg_room_event(int id, int kind, const char* text, int code) {
  if (g_app) g_app->room.OnEvent(id, kind, text ? text : "", code);
}

namespace hg {
// While a pointer is down or a clip loads, a frame is its own length, so a long press and a
// clip's load limit stay in seconds of real time.
static bool Waiting(const WebApp& app) {
  return app.pressedPointers > 0 || app.audio.Loading() || app.localization.LoadingClips();
}
}  // namespace hg

// One frame: `seconds` of real time since the last one, `woken` of them before the first call into
// the core since (all of them when none woke the page). Returns the seconds of real time until the
// core needs the next frame (0 at once, Infinity for none): the page sleeps until then, or until
// it passes the core something (input, an answer, a decoded clip, a voice's end).
EMSCRIPTEN_KEEPALIVE double hg_frame(double seconds, double woken) {
  if (!g_app) return hg::kNoFrameDue;
  hg::WebApp& app = *g_app;
  app.host.RunFrame(seconds, app.timeScale, hg::Waiting(app), woken);
  const std::string changes = hg::TakeUiChanges(app.host.engine.ui());
  if (!changes.empty()) js_render(changes.c_str());
  return app.host.NextFrameDue(app.timeScale, hg::Waiting(app));
}

EMSCRIPTEN_KEEPALIVE void hg_set_time_scale(double scale) {
  if (!g_app || !(scale > 0)) return;
  g_app->timeScale = scale;
  g_app->audio.rate = scale;
  g_app->speech.rate = scale;
}

EMSCRIPTEN_KEEPALIVE double hg_time_scale() {
  return g_app ? g_app->timeScale : 1;
}

// Pointer input on element `id`: 0 press, 1 release, 2 click, 3 drag by (dx, dy) screen pixels.
EMSCRIPTEN_KEEPALIVE void hg_pointer(int kind, int id, double dx, double dy) {
  if (!g_app || kind < 0 || kind > 3) return;
  if (kind == 0) ++g_app->pressedPointers;
  if (kind == 1 && g_app->pressedPointers > 0) --g_app->pressedPointers;
  hg::QueuePointerInput(g_app->host.engine, static_cast<hg::PointerInput>(kind), id,
                        static_cast<float>(dx), static_cast<float>(dy));
}

EMSCRIPTEN_KEEPALIVE void hg_text(int id, const char* value, int endEdit) {
  if (g_app) hg::QueueTextInput(g_app->host.engine, id, value ? value : "", endEdit != 0);
}

// 0 back, 1 the S key.
EMSCRIPTEN_KEEPALIVE void hg_key(int key, int down) {
  if (!g_app || key < 0 || key >= static_cast<int>(hg::Key::Count)) return;
  g_app->keys.SetDown(static_cast<hg::Key>(key), down != 0);
}

EMSCRIPTEN_KEEPALIVE void hg_screen(double width, double height, double safeX, double safeY,
                                    double safeWidth, double safeHeight) {
  if (!g_app) return;
  g_app->device.width = static_cast<float>(width);
  g_app->device.height = static_cast<float>(height);
  g_app->device.safeArea = {static_cast<float>(safeX), static_cast<float>(safeY),
                            static_cast<float>(safeWidth), static_cast<float>(safeHeight)};
}

EMSCRIPTEN_KEEPALIVE void hg_http_progress(int id, double progress) {
  if (g_app) g_app->http.OnProgress(id, static_cast<float>(progress));
}

EMSCRIPTEN_KEEPALIVE void hg_http_done(int id, int transportOk, int status, const char* error,
                                       const char* body, int length) {
  if (!g_app) return;
  g_app->http.OnDone(id, transportOk != 0, status, error ? error : "",
                     std::string(body ? body : "", body ? static_cast<size_t>(length) : 0));
}

EMSCRIPTEN_KEEPALIVE void hg_sha256_done(int id, const char* digest, int length) {
  if (g_app) g_app->crypto.OnDigest(id, std::string(digest, static_cast<size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE void hg_clip_ready(int clip, int ok, double seconds) {
  if (g_app) g_app->audio.OnClipReady(clip, ok != 0, seconds);
}

EMSCRIPTEN_KEEPALIVE void hg_speech_voices(const char* json) {
  if (g_app) g_app->speech.OnVoices(json ? json : "");
}

EMSCRIPTEN_KEEPALIVE void hg_speech_ended(int utterance) {
  if (g_app) g_app->speech.OnEnded(utterance);
}

// How a pack file fared: 0 arrived, 1 no connection (or it broke off), 2 the server's error.
static hg::Localization::Failure PackFailure(int failure) {
  switch (failure) {
    case 0:
      return hg::Localization::Failure::None;
    case 2:
      return hg::Localization::Failure::ServerError;
    default:
      return hg::Localization::Failure::Offline;
  }
}

EMSCRIPTEN_KEEPALIVE void hg_pack_manifest(const char* locale, int failure, const char* text) {
  if (g_app) g_app->localization.OnPackManifest(locale, PackFailure(failure), text ? text : "");
}

EMSCRIPTEN_KEEPALIVE void hg_pack_progress(const char* locale, double received, double total) {
  if (g_app) g_app->localization.OnPackProgress(locale, received, total);
}

EMSCRIPTEN_KEEPALIVE void hg_pack_data(const char* locale, int failure) {
  if (g_app) g_app->localization.OnPackData(locale, PackFailure(failure));
}

// The browser is online again: packs that did not arrive are fetched again.
EMSCRIPTEN_KEEPALIVE void hg_online() {
  if (g_app) g_app->localization.RetryClips();
}

// What the core is doing, for a test that timed out: the frame, the clocks, the scene, the state
// on top of each state machine, the running routines and the narration's download. JSON; the
// text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* hg_state() {
  static std::string text;
  if (!g_app) return "{}";
  hg::WebApp& app = *g_app;
  nlohmann::json j;
  j["frame"] = app.host.engine.time().frameCount;
  j["time"] = app.host.engine.time().time;
  j["timeScale"] = app.timeScale;
  j["scene"] = app.host.engine.activeScene();
  nlohmann::json states = nlohmann::json::array();
  for (const auto& o : app.host.engine.objects()) {
    if (o->destroyed()) continue;
    if (const auto* fsm = o->GetComponent<hg::FiniteStateMachine>()) {
      const hg::State* top = fsm->CurrentState();
      states.push_back(o->name() + ": " + (top ? top->name() : "(none)"));
    }
  }
  j["states"] = states;
  j["routines"] = app.host.engine.routines().Count();
  j["localizationReady"] = app.localization.IsInitialized();
  j["locale"] = app.localization.SelectedLocale();
  j["clipsProgress"] = app.localization.ClipsProgress();
  j["loadingClips"] = app.localization.LoadingClips();
  j["pressedPointers"] = app.pressedPointers;
  const float due = app.host.engine.NextFrameDue();
  j["nextFrameDue"] = due == hg::kNoFrameDue ? -1.0 : static_cast<double>(due);
  text = j.dump();
  return text.c_str();
}

// The page is being hidden for good (tab closed, app switched away on a phone): quit, so the
// settings are stored as on a native quit.
EMSCRIPTEN_KEEPALIVE void hg_quit() {
  if (g_app && !g_app->host.engine.quitting()) g_app->host.engine.Quit();
}

}  // extern "C"

int main() {
  return 0;
}
