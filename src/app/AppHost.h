// What every entry point shares: the composition root and the engine, the platform services
// installed through them, and the frame pump. The web main, the headless app and the simulator
// each build one host over their own services and step it; nothing else runs a frame.
#pragma once

#include "app/AppContext.h"
#include "frame/Engine.h"
#include "platform/Platform.h"

namespace hg {

class AppHost {
 public:
  // Takes the backend's services (every pointer but `speech` and `http` set; they outlive the
  // host) and binds the UI's captions to the localization: the tree resolves keys through it and
  // refreshes on a locale change and once the string tables are ready.
  explicit AppHost(const Platform& services);
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // One core frame of `seconds`: the services' per-frame work (tables, network, digests, sound),
  // then the engine's step, then the end of the frame's key edges.
  void Step(double seconds);

  // One frame of `seconds` of real time at the test time scale `timeScale`: a frame longer than
  // kMaxFrameSeconds (a tab that was in the background) counts as that long, so timers do not
  // jump. With a scale above 1 the frame runs several core frames of at most kMaxStepSeconds (or
  // of the frame's own length when that is longer), so timers and animations step as finely as at
  // normal speed; at normal speed a frame is one core frame however long it took (catching up
  // would give a slow frame's successor more work, and the next more still). `waiting` (a finger
  // down, a clip loading) runs the frame at its own length: the scale speeds the frame clock, not
  // a finger, the network or the decoder.
  // A host that sleeps until the frame it was told is due (see NextFrameDue) may give a frame as
  // long as that sleep plus kMaxFrameSeconds: the sleep was time that routines and sounds count.
  // The slept part runs as one core frame before the input that came meanwhile (see RunFrame).
  static constexpr double kMaxFrameSeconds = 0.25;
  static constexpr double kMaxStepSeconds = 1.0 / 30.0;
  static constexpr int kMaxStepsPerFrame = 64;
  static constexpr double kWakeFrameSeconds = 1.0 / 60.0;
  // `woken`: the seconds of the frame that passed before the host was woken by a call into the core
  // (input, an answer), so the time slept before it counts before it; a frame that no call woke
  // (a timer's, an animation frame's) passes all of `seconds`.
  void RunFrame(double seconds, double timeScale, bool waiting, double woken);
  void RunFrame(double seconds, double timeScale, bool waiting) {
    RunFrame(seconds, timeScale, waiting, seconds);
  }

  // Seconds of real time from now, at the test time scale `timeScale` (and `waiting` as for
  // RunFrame), until the next frame is needed: 0 at once, kNoFrameDue for none until something
  // outside the loop happens (input, a network answer, a decoded clip, a device voice's end), which
  // the host then answers with a frame. Between, the engine and the sounds need no frame.
  double NextFrameDue(double timeScale, bool waiting);

  // Before the engine: the scenes' objects refer to the context.
  AppContext context;
  Engine engine;

 private:
  // One core frame, with or without the input queued meanwhile.
  void Step(double seconds, bool input);
  // The real seconds the last NextFrameDue let the host sleep (infinite: until woken), for
  // RunFrame.
  double slept_ = 0;
};

}  // namespace hg
