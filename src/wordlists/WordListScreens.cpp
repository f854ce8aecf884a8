// Builds the word-list screens' objects and UI for the menu scene.
#include "wordlists/WordListScreens.h"

#include "platform/Platform.h"
#include "wordlists/BuiltinListsSettingsState.h"
#include "wordlists/CommunityListViewSettingsState.h"
#include "wordlists/CommunityListsFilterSettingsState.h"
#include "wordlists/CommunityListsSettingsState.h"
#include "wordlists/CustomListsSettingsState.h"
#include "wordlists/EditCustomListSettingsState.h"
#include "wordlists/LanguageSettingsState.h"
#include "wordlists/WordListWidgets.h"
#include "wordlists/WordListsSettingsState.h"

namespace hg {

namespace {

// The parts of one screen's panel every screen has.
template <class T>
T* AddScreen(Engine& engine, Element* layout, const WordListServices& services,
             const char* stateName, const char* panelName, std::vector<Object*>* objects) {
  Object* o = engine.CreateObject(stateName);
  T* state = o->AddComponent<T>();
  state->records = &services.records;
  state->settings = &services.records.settings;
  state->panel = layout->Find(panelName);
  if (state->panel) {
    state->backButton = state->panel->Find("backButton");
    state->mainButton = state->panel->Find("mainButton");
  }
  objects->push_back(o);
  return state;
}

Element* In(Element* panel, const char* name) {
  return panel ? panel->Find(name) : nullptr;
}

}  // namespace

std::vector<State*> CreateWordListStates(Engine& engine, Element* screenRoot,
                                         const WordListServices& services,
                                         MessagePanel* messagePanel) {
  std::string text;
  if (!platform().files || !platform().files->ReadContent("layouts/wordlists.json", &text)) {
    log::Error("Layout not found: layouts/wordlists.json");
    return {};
  }
  Element* parent = screenRoot ? screenRoot : engine.ui().root();
  Element* layout = engine.ui().LoadLayout(text, parent);
  if (!layout) return {};

  // The layout (and the message panel when the screens have their own) live with this object, and
  // so with the scene.
  Object* holder = engine.CreateObject("WordListScreens");
  holder->AddComponent<WordListScreensLayout>()->Adopt(layout);
  Element* ownPanel = layout->Find("wordListMessagePanel");
  if (messagePanel) {
    // One message panel for the whole menu: the layout's own would only be a second, hidden copy
    // with the same element names.
    if (ownPanel) ownPanel->Destroy();
  } else {
    messagePanel = holder->AddComponent<MessagePanel>();
    messagePanel->panel = ownPanel;
    messagePanel->message = In(ownPanel, "message");
    messagePanel->okButton = In(ownPanel, "okButton");
    messagePanel->cancelButton = In(ownPanel, "cancelButton");
  }

  std::vector<Object*> objects;
  auto* hub = AddScreen<WordListsSettingsState>(engine, layout, services, "WordListsSettingsState",
                                                "wordListsSettingsPanel", &objects);
  hub->builtinListsButton = In(hub->panel, "builtinListsButton");
  hub->customListsButton = In(hub->panel, "customListsButton");
  hub->communityListsButton = In(hub->panel, "communityListsButton");

  auto* builtin = AddScreen<BuiltinListsSettingsState>(
      engine, layout, services, "BuiltinListsSettingsState", "builtinListsSettingsPanel", &objects);
  builtin->wordListButtonTemplate = In(builtin->panel, "builtinListButtonTemplate");
  builtin->content = In(builtin->panel, "builtinListContent");
  builtin->messagePanel = messagePanel;

  auto* editor = AddScreen<EditCustomListSettingsState>(engine, layout, services,
                                                        "EditCustomListSettingsState",
                                                        "editCustomListSettingsPanel", &objects);
  editor->listNameInput = In(editor->panel, "listNameInput");
  editor->wordListInput = In(editor->panel, "wordListInput");
  editor->difficultyButton = In(editor->panel, "difficultyButton");
  editor->difficultyText = In(editor->panel, "difficultyText");
  editor->wordCountText = In(editor->panel, "wordCountText");
  editor->saveButton = In(editor->panel, "saveButton");
  editor->messagePanel = messagePanel;

  auto* custom = AddScreen<CustomListsSettingsState>(
      engine, layout, services, "CustomListsSettingsState", "customListsSettingsPanel", &objects);
  custom->customListButtonTemplate = In(custom->panel, "customListButtonTemplate");
  custom->content = In(custom->panel, "customListContent");
  custom->newButton = In(custom->panel, "newButton");
  custom->editButton = In(custom->panel, "editModeButton");
  custom->doneButton = In(custom->panel, "doneButton");
  custom->messagePanel = messagePanel;
  custom->editCustomListSettingsState = editor;

  auto* view = AddScreen<CommunityListViewSettingsState>(
      engine, layout, services, "CommunityListViewSettingsState", "communityListViewSettingsPanel",
      &objects);
  view->listNameText = In(view->panel, "listViewNameText");
  view->authorText = In(view->panel, "listViewAuthorText");
  view->languageText = In(view->panel, "listViewLanguageText");
  view->categoryText = In(view->panel, "listViewCategoryText");
  view->difficultyText = In(view->panel, "listViewDifficultyText");
  view->wordCountText = In(view->panel, "listViewWordCountText");
  view->previewText = In(view->panel, "previewText");
  view->previewButton = In(view->panel, "previewButton");
  view->saveButton = In(view->panel, "saveToCustomListsButton");
  view->closeButton = In(view->panel, "closeButton");
  view->messagePanel = messagePanel;

  auto* catalogue = AddScreen<CommunityListsSettingsState>(engine, layout, services,
                                                           "CommunityListsSettingsState",
                                                           "communityListsSettingsPanel", &objects);
  catalogue->wordListButtonTemplate = In(catalogue->panel, "communityListButtonTemplate");
  catalogue->content = In(catalogue->panel, "communityListContent");
  catalogue->loadingPanel = In(catalogue->panel, "loadingPanel");
  catalogue->filterButton = In(catalogue->panel, "filterButton");
  catalogue->filterStringEvent = In(catalogue->panel, "filterSummaryText");
  catalogue->messagePanel = messagePanel;
  catalogue->communityListViewSettingsState = view;
  catalogue->communityLists = services.communityLists;

  auto* filter = AddScreen<CommunityListsFilterSettingsState>(
      engine, layout, services, "CommunityListsFilterSettingsState",
      "communityListsFilterSettingsPanel", &objects);
  filter->filterStringEvent = In(filter->panel, "filterSummaryText");
  filter->languageFilterButton = In(filter->panel, "languageFilterButton");
  filter->categoryFilterButton = In(filter->panel, "categoryFilterButton");
  filter->difficultyFilterButton = In(filter->panel, "difficultyFilterButton");
  filter->languageFilterText = In(filter->panel, "languageFilterText");
  filter->categoryFilterText = In(filter->panel, "categoryFilterText");
  filter->difficultyFilterText = In(filter->panel, "difficultyFilterText");
  filter->resetButton = In(filter->panel, "resetButton");
  filter->applyButton = In(filter->panel, "applyButton");
  filter->communityListsSettingsState = catalogue;

  auto* language = AddScreen<LanguageSettingsState>(
      engine, layout, services, "LanguageSettingsState", "languageSettingsPanel", &objects);
  language->languageButtonTemplate = In(language->panel, "languageButtonTemplate");
  language->content = In(language->panel, "languageContent");
  language->loadingPanel = In(language->panel, "loadingPanel");
  language->enabledLanguages = services.deployment.enabledLanguages;

  engine.Instantiate(holder);
  std::vector<State*> states;
  for (Object* o : objects) {
    engine.Instantiate(o);
    if (State* s = o->GetComponent<State>()) states.push_back(s);
  }
  return states;
}

}  // namespace hg
