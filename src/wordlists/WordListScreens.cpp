// Builds the word-list screens' objects and UI for the menu scene.
#include "wordlists/WordListScreens.h"

#include "platform/Log.h"
#include "presentation/LayoutBinding.h"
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
  // `records` is a reference inside the services, so these pointers lead to the app's own records
  // and not into the services struct. The records have to outlive the screens; the struct is
  // needed only during the call.
  state->records = &services.records;
  state->settings = &services.records.settings;
  state->keys = services.keys;
  // The panel comes first because both buttons are looked up beneath it.
  state->panel = Child(layout, panelName);
  state->backButton = Child(state->panel, "backButton");
  state->mainButton = Child(state->panel, "mainButton");
  // The object is only queued here. The caller still has to fill in the fields of its own screen,
  // so instantiating it at this point would start a half-wired state.
  objects->push_back(o);
  return state;
}

}  // namespace

// Works in three steps: load the layout, create and wire every object, then instantiate them all.
// Screens that point at another screen are wired after it: the editor comes before the custom
// lists, the list view before the catalogue, and the catalogue before the filter. The result is
// empty when the layout can't be read or loaded, so a caller gets either all the screens or none.
std::vector<State*> CreateWordListStates(Engine& engine, Element* screenRoot,
                                         const WordListServices& services,
                                         MessagePanel* messagePanel) {
  std::string text;
  if (!services.records.files.ReadContent("layouts/wordlists.json", &text)) {
    log::Error("Layout not found: layouts/wordlists.json");
    return {};
  }
  Element* parent = screenRoot ? screenRoot : engine.ui().root();
  Element* layout = engine.ui().LoadLayout(text, parent);
  // Leaves before any object is created, so a failed load leaves no holder or half-built screens
  // behind.
  if (!layout) return {};

  // The layout (and the message panel when the screens have their own) live with this object, and
  // so with the scene.
  Object* holder = engine.CreateObject("WordListScreens");
  // From here on the holder's destruction removes the layout, and with it every panel and button
  // that the screens point to.
  holder->AddComponent<WordListScreensLayout>()->Adopt(layout);
  // Looked up before the choice below because both branches need it: one destroys it, the other
  // turns it into the message panel.
  Element* ownPanel = Child(layout, "wordListMessagePanel");
  if (messagePanel) {
    // One message panel for the whole menu: the layout's own would only be a second, hidden copy
    // with the same element names.
    ownPanel->Destroy();
  } else {
    // Reassigns the parameter, so the wiring below hands every screen the same panel whether it
    // came from the menu or was made here. The component sits on the holder and therefore shares
    // the layout's lifetime.
    messagePanel = holder->AddComponent<MessagePanel>();
    messagePanel->panel = ownPanel;
    messagePanel->message = Child(ownPanel, "message");
    messagePanel->okButton = Child(ownPanel, "okButton");
    messagePanel->cancelButton = Child(ownPanel, "cancelButton");
    messagePanel->keys = services.keys;
  }

  std::vector<Object*> objects;
  // The hub is queued first and so comes first in the returned states. It gets no message panel,
  // since it only leads to other screens.
  auto* hub = AddScreen<WordListsSettingsState>(engine, layout, services, "WordListsSettingsState",
                                                "wordListsSettingsPanel", &objects);
  hub->builtinListsButton = Child(hub->panel, "builtinListsButton");
  hub->customListsButton = Child(hub->panel, "customListsButton");
  hub->communityListsButton = Child(hub->panel, "communityListsButton");

  auto* builtin = AddScreen<BuiltinListsSettingsState>(
      engine, layout, services, "BuiltinListsSettingsState", "builtinListsSettingsPanel", &objects);
  builtin->wordListButtonTemplate = Child(builtin->panel, "builtinListButtonTemplate");
  builtin->content = Child(builtin->panel, "builtinListContent");
  builtin->messagePanel = messagePanel;

  // Built ahead of the custom lists screen, which keeps a pointer to this state.
  auto* editor = AddScreen<EditCustomListSettingsState>(engine, layout, services,
                                                        "EditCustomListSettingsState",
                                                        "editCustomListSettingsPanel", &objects);
  editor->listNameInput = Child(editor->panel, "listNameInput");
  editor->wordListInput = Child(editor->panel, "wordListInput");
  editor->difficultyButton = Child(editor->panel, "difficultyButton");
  editor->difficultyText = Child(editor->panel, "difficultyText");
  editor->wordCountText = Child(editor->panel, "wordCountText");
  editor->listNameCountText = Child(editor->panel, "listNameCountText");
  editor->leftOutText = Child(editor->panel, "leftOutText");
  editor->saveButton = Child(editor->panel, "saveButton");
  editor->titleText = Child(editor->panel, "title");
  editor->useInGamesButton = Child(editor->panel, "useInGamesButton");
  editor->messagePanel = messagePanel;

  auto* custom = AddScreen<CustomListsSettingsState>(
      engine, layout, services, "CustomListsSettingsState", "customListsSettingsPanel", &objects);
  custom->customListButtonTemplate = Child(custom->panel, "customListButtonTemplate");
  custom->content = Child(custom->panel, "customListContent");
  custom->newButton = Child(custom->panel, "newButton");
  custom->editButton = Child(custom->panel, "editModeButton");
  custom->doneButton = Child(custom->panel, "doneButton");
  custom->emptyText = Child(custom->panel, "customListsEmptyText");
  custom->undoBar = Child(custom->panel, "customListsUndoBar");
  custom->undoText = Child(custom->panel, "customListsUndoText");
  custom->undoButton = Child(custom->panel, "undoButton");
  custom->messagePanel = messagePanel;
  // Gives the list screen direct access to the editor's state object, which a change of state by
  // name alone would not provide. Both are created here for the same scene.
  custom->editCustomListSettingsState = editor;

  // Built ahead of the catalogue for the same reason as the editor: the catalogue stores a pointer
  // to this state.
  auto* view = AddScreen<CommunityListViewSettingsState>(
      engine, layout, services, "CommunityListViewSettingsState", "communityListViewSettingsPanel",
      &objects);
  view->listNameText = Child(view->panel, "listViewNameText");
  view->authorText = Child(view->panel, "listViewAuthorText");
  view->languageText = Child(view->panel, "listViewLanguageText");
  view->categoryText = Child(view->panel, "listViewCategoryText");
  view->difficultyText = Child(view->panel, "listViewDifficultyText");
  view->wordCountText = Child(view->panel, "listViewWordCountText");
  view->previewText = Child(view->panel, "previewText");
  view->previewButton = Child(view->panel, "previewButton");
  view->saveButton = Child(view->panel, "saveToCustomListsButton");
  view->closeButton = Child(view->panel, "closeButton");
  view->useInGamesButton = Child(view->panel, "listViewUseInGamesButton");
  view->messagePanel = messagePanel;

  auto* catalogue = AddScreen<CommunityListsSettingsState>(engine, layout, services,
                                                           "CommunityListsSettingsState",
                                                           "communityListsSettingsPanel", &objects);
  catalogue->wordListButtonTemplate = Child(catalogue->panel, "communityListButtonTemplate");
  catalogue->content = Child(catalogue->panel, "communityListContent");
  catalogue->loadingPanel = Child(catalogue->panel, "loadingPanel");
  catalogue->filterButton = Child(catalogue->panel, "filterButton");
  // The filter screen has an element of the same name. Each lookup starts at the screen's own
  // panel, which keeps the two apart; searching from the layout could return the wrong one. The
  // same goes for "loadingPanel", which the language screen also uses.
  catalogue->filterStringEvent = Child(catalogue->panel, "filterSummaryText");
  catalogue->messagePanel = messagePanel;
  catalogue->communityListViewSettingsState = view;
  catalogue->communityLists = services.communityLists;

  auto* filter = AddScreen<CommunityListsFilterSettingsState>(
      engine, layout, services, "CommunityListsFilterSettingsState",
      "communityListsFilterSettingsPanel", &objects);
  filter->filterStringEvent = Child(filter->panel, "filterSummaryText");
  filter->languageFilterButton = Child(filter->panel, "languageFilterButton");
  filter->categoryFilterButton = Child(filter->panel, "categoryFilterButton");
  filter->difficultyFilterButton = Child(filter->panel, "difficultyFilterButton");
  filter->languageFilterText = Child(filter->panel, "languageFilterText");
  filter->categoryFilterText = Child(filter->panel, "categoryFilterText");
  filter->difficultyFilterText = Child(filter->panel, "difficultyFilterText");
  filter->resetButton = Child(filter->panel, "resetButton");
  filter->applyButton = Child(filter->panel, "applyButton");
  // Points back to the catalogue, so the two screens have to stay in this order: catalogue first,
  // then filter.
  filter->communityListsSettingsState = catalogue;

  auto* language = AddScreen<LanguageSettingsState>(
      engine, layout, services, "LanguageSettingsState", "languageSettingsPanel", &objects);
  language->languageButtonTemplate = Child(language->panel, "languageButtonTemplate");
  language->content = Child(language->panel, "languageContent");
  language->loadingPanel = Child(language->panel, "loadingPanel");
  // Copies the codes into the screen's own vector, so a later change to the deployment's list
  // doesn't reach the buttons. The localization below is kept as a pointer instead, because the
  // screen has to switch the live service, which must outlive it.
  language->enabledLanguages = services.deployment.enabledLanguages;
  language->localization = &services.localization;

  // Instantiation waits until every field and every link between screens is set, so whatever it
  // starts finds no null left over from wiring. The holder goes first because it may carry the
  // message panel that the screens use.
  engine.Instantiate(holder);
  std::vector<State*> states;
  for (Object* o : objects) {
    engine.Instantiate(o);
    // Keeps the creation order, from the hub to the language screen. An object without a State
    // component would still be instantiated but left out of the result.
    if (State* s = o->GetComponent<State>()) states.push_back(s);
  }
  return states;
}

}  // namespace hg
