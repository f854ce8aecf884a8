// The state machine, the single-instance rule and scene start through the bootstrap scene.
#include <gtest/gtest.h>

#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "frame/Bootstrapper.h"
#include "frame/FiniteStateMachine.h"

namespace hg {
namespace {

// The state counts its activations and deactivations and writes them as "+name" and "-name" to a
// trace shared by all states of the fixture, so a test can check the order of stack moves as well
// as their number. FsmTest drives one machine with the states A, B and C. The singleton and scene
// tests use a HeadlessApp of their own; the scene tests register a bootstrap scene that leads to
// the scene named in sceneToLoad, then step frames until the requested loads have run.
struct CountingState : State {
  int enabled = 0, disabled = 0;
  std::vector<std::string>* trace = nullptr;
  void OnEnableState() override {
    ++enabled;
    if (trace) trace->push_back("+" + name());
  }
  void OnDisableState() override {
    ++disabled;
    if (trace) trace->push_back("-" + name());
  }
};

class FsmTest : public ::testing::Test {
 protected:
  std::vector<std::string> trace;  // first: outlives the app, whose teardown deactivates states
  HeadlessApp app;
  FiniteStateMachine* fsm = nullptr;
  std::map<std::string, CountingState*> states;

  void SetUp() override {
    Object* root = app.engine.CreateObject("root");
    fsm = root->AddComponent<FiniteStateMachine>();
    fsm->isDebuggingEnabled = true;
    for (const char* n : {"A", "B", "C"}) {
      Object* o = app.engine.CreateObject(n);
      auto* s = o->AddComponent<CountingState>();
      s->trace = &trace;
      app.engine.Instantiate(o);
      states[n] = s;
      fsm->states.push_back(s);
    }
    // Has to come last: instantiating the root registers what is in the states list at that moment
    // and then empties it.
    app.engine.Instantiate(root);
  }
};

TEST_F(FsmTest, RegistrationEmptiesTheListAndStatesStartInactive) {
  EXPECT_TRUE(fsm->states.empty());
  EXPECT_EQ(fsm->stateDictionary.size(), 3u);
  for (auto& [n, s] : states) {
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(s->fsm, fsm);
    // Registration leaves the states inactive without calling either callback, so a state cannot
    // count on OnDisableState having run before its first OnEnableState.
    EXPECT_EQ(s->enabled + s->disabled, 0);
  }
  fsm->RegisterStates();  // a second pass registers nothing
  EXPECT_EQ(fsm->stateDictionary.size(), 3u);
}

TEST_F(FsmTest, PopOnEmptyStackDoesNothingAndChangeOnEmptyIsAPush) {
  fsm->PopState(false);
  EXPECT_EQ(fsm->CurrentState(), nullptr);
  EXPECT_FALSE(app.LogContains("PopState"));
  // A change is a pop followed by a push. With nothing to pop, only the push is left, and it
  // returns the state it made current.
  EXPECT_EQ(fsm->ChangeState("A"), states["A"]);
  EXPECT_TRUE(states["A"]->IsActive());
  EXPECT_TRUE(app.LogContains("FiniteStateMachine.PushState(A)"));
}

TEST_F(FsmTest, ChangeFromAnOverlayReactivatesTheStateBelowOnce) {
  fsm->PushState("A");
  fsm->PushState("B");
  trace.clear();
  fsm->ChangeState("C");
  // The pop deactivates B and wakes A, then the push puts A to sleep again and activates C. A is
  // therefore active for a moment, and its callbacks must cope with that. The stack goes from A, B
  // to A and then A, C.
  EXPECT_EQ(trace, (std::vector<std::string>{"-B", "+A", "-A", "+C"}));
  EXPECT_EQ(fsm->stateStack.size(), 2u);
  EXPECT_EQ(fsm->CurrentState(), states["C"]);
}

TEST_F(FsmTest, UnknownNameFailsAfterThePopAndPushesNothing) {
  fsm->PushState("A");
  fsm->PushState("B");
  // The pop is not undone when the name is not found: B is gone, A is on top and active, and the
  // caller gets null.
  EXPECT_EQ(fsm->ChangeState("Nope"), nullptr);
  EXPECT_EQ(fsm->CurrentState(), states["A"]);
  EXPECT_TRUE(states["A"]->IsActive());
  EXPECT_TRUE(app.LogContains("FiniteStateMachine.PushState(Nope)"));
  EXPECT_GT(app.LogCount(LogLevel::Error), 0);
}

TEST_F(FsmTest, PopWithDestroyForgetsTheName) {
  fsm->PushState("A");
  // Passing true also removes the state from the dictionary, so the later push fails like one with
  // an unknown name.
  fsm->PopState(true);
  EXPECT_TRUE(app.LogContains("FiniteStateMachine.PopState(A)"));
  EXPECT_EQ(fsm->PushState("A"), nullptr);
}

TEST_F(FsmTest, DuplicateNameStopsRegistrationAndKeepsTheList) {
  Object* root = app.engine.CreateObject("root2");
  auto* m = root->AddComponent<FiniteStateMachine>();
  Object* d1 = app.engine.CreateObject("D");
  Object* d2 = app.engine.CreateObject("D");
  Object* e = app.engine.CreateObject("E");
  m->states = {d1->AddComponent<CountingState>(), d2->AddComponent<CountingState>(),
               e->AddComponent<CountingState>()};
  app.engine.Instantiate(root);
  // The first D is registered, and the second ends the pass before E is reached. The list is
  // emptied only by a complete pass, so all three entries are still in it.
  EXPECT_EQ(m->stateDictionary.size(), 1u);
  EXPECT_EQ(m->states.size(), 3u);
}

TEST_F(FsmTest, QuittingRunsNoOnDisableState) {
  fsm->PushState("A");
  app.engine.Quit();
  // A is still active here and is destroyed after the quit, so the zero count shows that the
  // callback stays off once the app is quitting.
  app.engine.Destroy(states["A"]->object());
  EXPECT_EQ(states["A"]->disabled, 0);
}

struct Unique : Singleton<Unique> {};

TEST(SingletonTest, SecondInstanceDestroysItsObjectUntilTheFirstIsGone) {
  HeadlessApp app;
  Object* first = app.engine.CreateObject("first");
  Unique* u1 = first->AddComponent<Unique>();
  app.engine.Instantiate(first);
  Object* second = app.engine.CreateObject("second");
  second->AddComponent<Unique>();
  app.engine.Instantiate(second);
  // The whole object goes, not just the component, so anything else attached to a second instance
  // is lost with it.
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(Unique::Instance(app.engine), u1);
  EXPECT_TRUE(first->dontDestroyOnLoad);
  // Destroying the holder frees the place: Instance is null until the third object takes it.
  app.engine.Destroy(first);
  EXPECT_EQ(Unique::Instance(app.engine), nullptr);
  Object* third = app.engine.CreateObject("third");
  Unique* u3 = third->AddComponent<Unique>();
  app.engine.Instantiate(third);
  EXPECT_EQ(Unique::Instance(app.engine), u3);
}

// Scenes as the app builds them: a bootstrap scene and a menu scene with its root.
void RegisterTestScenes(Engine& e, AppRecords& records, const std::string& next) {
  // The engine keeps this function after the call returns, so next is captured by value; a
  // reference to the parameter would dangle.
  e.RegisterScene("Bootstrapper", [next](Engine& e) {
    Object* o = e.CreateObject("Bootstrapper");
    o->AddComponent<Bootstrapper>()->sceneToLoad = next;
    e.Instantiate(o);
  });
  // The records are captured by reference and must outlive each load of this scene.
  e.RegisterScene("Main", [&records](Engine& e) {
    Object* o = e.CreateObject("Hushgrove");
    auto* fsm = o->AddComponent<FiniteStateMachine>();
    Object* s = e.CreateObject("SplashState");
    fsm->states.push_back(s->AddComponent<CountingState>());
    o->AddComponent<Hushgrove>(records, nullptr, nullptr, nullptr);
    e.Instantiate(s);
    e.Instantiate(o);
  });
}

TEST(SceneStartTest, OpeningTheMenuSceneDirectlyLoadsTheBootstrapSceneFirst) {
  HeadlessApp app;
  RegisterTestScenes(app.engine, app.context.records, "Main");
  std::vector<std::string> loads;
  app.engine.onSceneLoadStarted = [&](const std::string& n) { loads.push_back(n); };
  app.engine.LoadSceneNow("Main");
  EXPECT_EQ(Hushgrove::Instance(app.engine), nullptr);  // the root did nothing else
  app.Step(3);
  // The root finds no Bootstrapper, asks for the bootstrap scene and stops; that scene then loads
  // "Main" again, where a second root starts in full. The steps above give both loads time to run.
  EXPECT_EQ(loads, (std::vector<std::string>{"Main", "Bootstrapper", "Main"}));
  ASSERT_NE(Hushgrove::Instance(app.engine), nullptr);
  EXPECT_TRUE(Bootstrapper::IsLoaded(app.engine));
  EXPECT_EQ(Hushgrove::Instance(app.engine)->fsm->CurrentState()->name(), "SplashState");
  EXPECT_TRUE(app.LogContains("Bootstrapper.OnCreate()"));
  // Leaving and re-entering the menu gives a fresh root that pushes its first state again.
  Hushgrove* first = Hushgrove::Instance(app.engine);
  app.engine.LoadScene("Main");
  app.Step(2);
  ASSERT_NE(Hushgrove::Instance(app.engine), nullptr);
  EXPECT_NE(Hushgrove::Instance(app.engine), first);
  EXPECT_EQ(Hushgrove::Instance(app.engine)->fsm->CurrentState()->name(), "SplashState");
}

TEST(SceneStartTest, EmptySceneToLoadStaysInTheBootstrapScene) {
  HeadlessApp app;
  RegisterTestScenes(app.engine, app.context.records, "");
  app.engine.LoadSceneNow("Bootstrapper");
  app.Step(2);
  EXPECT_EQ(app.engine.activeScene(), "Bootstrapper");
  EXPECT_TRUE(app.LogContains("sceneToLoad is "));
}

TEST(SceneStartTest, QuittingStoresTheSettings) {
  HeadlessApp app;
  RegisterTestScenes(app.engine, app.context.records, "Main");
  app.engine.LoadSceneNow("Bootstrapper");
  app.Step(2);
  ASSERT_NE(Hushgrove::Instance(app.engine), nullptr);
  // No frame runs between this and the quit. The search below includes the key, so a 17 in another
  // field cannot match.
  Hushgrove::Instance(app.engine)->settings.SetRoleTimer(17);
  app.engine.Quit();
  EXPECT_NE(app.memoryPrefs.GetString("Settings", "").find("\"roleTimer\":17"), std::string::npos);
}

}  // namespace
}  // namespace hg
