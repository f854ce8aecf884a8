// The back key as the frame loop sees it: held, went down, and a tap shorter than a frame.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessApp.h"
#include "platform/Keys.h"

namespace hg {
namespace {

struct Seen {
  bool held, wentDown;
  bool operator==(const Seen& o) const { return held == o.held && wentDown == o.wentDown; }
};

// What a component sees of the back key in each frame.
struct KeyWatcher : Component {
  std::vector<Seen>* seen = nullptr;
  const Keys* keys = nullptr;
  void OnUpdate() override {
    seen->push_back({keys->IsHeld(Key::Back), keys->WentDown(Key::Back)});
  }
};

TEST(KeysTest, PressHoldReleaseAndATapBetweenTwoFrames) {
  HeadlessApp app;
  std::vector<Seen> seen;
  Object* o = app.engine.CreateObject("watcher");
  auto* watcher = o->AddComponent<KeyWatcher>();
  watcher->seen = &seen;
  watcher->keys = &app.keys;
  app.engine.Instantiate(o);

  app.keys.SetDown(Key::Back, true);
  app.Step(2);  // held: went down in the first frame only
  app.keys.SetDown(Key::Back, false);
  app.Step(1);
  app.keys.SetDown(Key::Back, true);  // a history-back tap: down and up before the next frame
  app.keys.SetDown(Key::Back, false);
  app.Step(2);
  EXPECT_EQ(seen, (std::vector<Seen>{
                      {true, true}, {true, false}, {false, false}, {true, true}, {false, false}}));
  EXPECT_FALSE(app.keys.IsHeld(Key::S));
}

}  // namespace
}  // namespace hg
