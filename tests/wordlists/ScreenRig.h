// A menu scene for the word-list screens: a menu root over the app context's records (the settings
// and the custom list store), the service clients, the state machine with the word-list states,
// and the screens outside the word lists that they lead to (MainSettingsState, MainState,
// OtherSettingsState) as plain destinations.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../net/LoopbackServer.h"
#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/native/CurlHttp.h"
#include "frame/FiniteStateMachine.h"
#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/LegacyCustomWordListImporter.h"
#include "wordlists/WordListScreens.h"

namespace hg::test {

// A screen of the menu that is not a word-list screen: only a place the navigation arrives at.
struct DestinationState : State {};

// The menu root without the bootstrap scene: it only registers itself.
struct TestRoot : Hushgrove {
  using Hushgrove::Hushgrove;
  void OnCreate() override { RegisterSingleton(); }
};

class ScreenRig : public ::testing::Test {
 protected:
  ScreenRig() : app(Options(&http)) {}
  static HeadlessOptions Options(Http* http) {
    HeadlessOptions o;
    o.http = http;
    return o;
  }

  void SetUp() override {
    app.Step();  // the localization service starts
    settings() = Settings();
    settings() = Settings::Load(app.memoryPrefs);
    app.memoryPrefs.SetInt(LegacyCustomWordListImporter::importKey, 1);
    app.context.records.customLists = CustomListsDatastore::Load(app.memoryPrefs, app.files);
    store = app.context.records.customLists.get();

    Engine& e = app.engine;
    Object* rootObject = e.CreateObject("Hushgrove");
    fsm = rootObject->AddComponent<FiniteStateMachine>();
    root = rootObject->AddComponent<TestRoot>(app.context.records, &app.audio, &app.localization,
                                              &app.device);
    app.context.CreateAppWideComponents(e);
    const WordListServices services{app.context.records, app.context.communityLists(),
                                    app.context.deployment(), app.localization, &app.keys};
    fsm->states = CreateWordListStates(e, nullptr, services);
    for (const char* name : {"MainSettingsState", "MainState", "OtherSettingsState"}) {
      Object* o = e.CreateObject(name);
      fsm->states.push_back(o->AddComponent<DestinationState>());
      e.Instantiate(o);
    }
    e.Instantiate(rootObject);
    // As the splash does: the settings adopt the service's locale (and its default lists).
    settings().SetLanguageCode(app.localization.SelectedLocale(), root->builtinLists());
  }

  void TearDown() override {
    // Whatever a test did, every element a screen named was in the layout.
    const std::string prefix = "Layout element missing: ";
    for (const LogLine& line : app.log) EXPECT_NE(line.text.rfind(prefix, 0), 0u) << line.text;
  }

  Settings& settings() { return app.context.records.settings; }
  std::string Current() const { return fsm->CurrentState() ? fsm->CurrentState()->name() : ""; }
  // Opens a screen as its way in from outside the word lists would.
  void Open(const std::string& state) {
    fsm->PushState(state);
    app.Step();
  }
  // The list entries shown in a content area, in order, as their names.
  std::vector<std::string> ShownLists(const std::string& content) {
    std::vector<std::string> names;
    Element* area = app.FindShown(content);
    if (!area) return names;
    for (const auto& child : area->children())
      if (!child->isTemplate() && child->active())
        if (Element* label = child->Find("listNameText")) names.push_back(label->text());
    return names;
  }
  // The entry of a shown list by its name.
  Element* Entry(const std::string& content, const std::string& listName) {
    Element* area = app.FindShown(content);
    if (!area) return nullptr;
    for (const auto& child : area->children())
      if (!child->isTemplate() && child->active())
        if (Element* label = child->Find("listNameText"))
          if (label->text() == listName) return child.get();
    return nullptr;
  }
  bool TapList(const std::string& content, const std::string& listName) {
    Element* entry = Entry(content, listName);
    return entry && app.Tap(entry->Find("listButton"));
  }
  bool Checked(const std::string& content, const std::string& listName) {
    Element* entry = Entry(content, listName);
    Element* mark = entry ? entry->Find("checkmarkImage") : nullptr;
    return mark && mark->active();
  }
  // The message shown now, as its string-table key ("" when none is shown).
  std::string Message() {
    Element* m = app.FindShown("message");
    return m ? m->textKey() : "";
  }
  std::shared_ptr<WordListData> SaveList(const std::string& name, const std::string& difficulty,
                                         const std::string& words = "one,two,three,four,five") {
    auto d = std::make_shared<WordListData>();
    d->listname = name;
    d->difficulty = difficulty;
    d->wordlist = words;
    EXPECT_TRUE(store->SaveCustomList(d, false));
    return d;
  }

  CurlHttp http;
  LoopbackServer server;
  HeadlessApp app;
  CustomListsDatastore* store = nullptr;  // the records' store
  FiniteStateMachine* fsm = nullptr;
  TestRoot* root = nullptr;
};

}  // namespace hg::test
