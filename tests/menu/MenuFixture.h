// The menu scene as a player meets it: the app's scenes registered on a headless app, started at
// the bootstrap scene, with helpers to reach the main screen and to read what is shown.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/AppContext.h"
#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "frame/FiniteStateMachine.h"
#include "model/ChosenWords.h"
#include "model/Session.h"
#include "setup/MainState.h"

namespace hg {

class MenuTest : public ::testing::Test {
 protected:
  explicit MenuTest(HeadlessOptions options = {}) : app(options) {}

  void SetUp() override { RegisterScenes(app.engine, app.context); }
  void TearDown() override {
    // Whatever a test did, every element a screen named was in the layouts.
    if (layoutComplete) EXPECT_EQ(MissingLayoutNames(), std::vector<std::string>{});
  }

  // The element names the screens looked for and the layouts lacked, as logged.
  std::vector<std::string> MissingLayoutNames() const {
    const std::string prefix = "Layout element missing: ";
    std::vector<std::string> names;
    for (const LogLine& line : app.log)
      if (line.level == LogLevel::Error && line.text.rfind(prefix, 0) == 0)
        names.push_back(line.text.substr(prefix.size()));
    return names;
  }

  // Starts the app and waits for the splash to hand over to the main screen.
  void StartToMain() {
    Start();
    ASSERT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 20));
  }
  // Leaves the menu and comes back to it, as after a game (the stored settings are read again).
  void Restart() {
    app.engine.LoadScene("Main");
    app.Step();
    ASSERT_TRUE(app.RunUntil([this] { return Current() == "MainState"; }, 20));
  }
  void Start() {
    app.engine.LoadSceneNow("Bootstrapper");
    app.Step();
  }

  std::string Current() {
    Hushgrove* root = Hushgrove::Instance(app.engine);
    State* s = root && root->fsm ? root->fsm->CurrentState() : nullptr;
    return s ? s->name() : "";
  }
  Settings& settings() { return app.context.records.settings; }
  Session& session() { return app.context.records.session; }
  // The settings as the preference store holds them.
  Settings Stored() {
    Settings s;
    EXPECT_TRUE(Settings::Deserialize(app.memoryPrefs.GetString(Settings::KEY, ""), &s));
    return s;
  }
  MainState* main() {
    Hushgrove* root = Hushgrove::Instance(app.engine);
    auto it = root->fsm->stateDictionary.find("MainState");
    return it == root->fsm->stateDictionary.end() ? nullptr : static_cast<MainState*>(it->second);
  }
  Element* Card(size_t i) { return main()->roleButtons.at(i)->button(); }
  // The cards of the current edition whose selected look is on.
  std::vector<Role> SelectedCards() {
    std::vector<Role> roles;
    for (auto& b : main()->roleButtons)
      if (b->IsSelected()) roles.push_back(b->GetRoleData()->role);
    return roles;
  }
  // What a shown label is bound to: "key(arg,arg)", independent of the captions' wording.
  std::string Caption(const std::string& name) {
    Element* e = app.FindShown(name);
    if (!e) return "<not shown>";
    std::string out = e->textKey() + "(";
    for (size_t i = 0; i < e->textArgs().size(); ++i) out += (i ? "," : "") + e->textArgs()[i];
    return out + ")";
  }
  bool PlayTappable() { return app.Find("playButton")->interactable(); }
  // Goes straight to a screen, as a move from another screen would.
  void Show(const std::string& state) {
    Hushgrove::Instance(app.engine)->fsm->ChangeState(state);
    app.Step();
  }
  // Presses the platform back key for one frame.
  void PressBack(int frames = 1) {
    app.keys.SetDown(Key::Back, true);
    app.Step(frames);
    app.keys.SetDown(Key::Back, false);
    app.Step();
  }

  HeadlessApp app;
  bool layoutComplete = true;  // false where a test breaks a layout on purpose
};

}  // namespace hg
