// The menu scene "Main": the root Hushgrove with its state machine, the menu layout
// (content/layouts/main.json), the shared widgets, every menu screen and the word-list screens,
// wired as the scene configuration would.
#include "app/App.h"
#include "app/AppContext.h"
#include "app/Hushgrove.h"
#include "frame/FiniteStateMachine.h"
#include "frame/UiDocument.h"
#include "platform/Platform.h"
#include "presentation/Background.h"
#include "presentation/ButtonClickSoundEffect.h"
#include "presentation/EasterEggState.h"
#include "presentation/LayoutBinding.h"
#include "presentation/LoadingIndicator.h"
#include "presentation/MessagePanel.h"
#include "presentation/PublisherLogos.h"
#include "presentation/RedirectURL.h"
#include "presentation/SplashState.h"
#include "settings/AudioSettingsState.h"
#include "settings/DeluxeOptionsSettingsState.h"
#include "settings/DifficultySettingsState.h"
#include "settings/HelpState.h"
#include "settings/MainSettingsState.h"
#include "settings/MayorChoiceSettingsState.h"
#include "settings/NarratorVoiceSettingsState.h"
#include "settings/OtherSettingsState.h"
#include "settings/RandomSayingsSettingsState.h"
#include "settings/TimersSettingsState.h"
#include "setup/MainState.h"
#include "setup/PlayersState.h"
#include "table/InvitePhonesState.h"
#include "wordlists/WordListScreens.h"

namespace hg {

namespace {

// Scene configuration.
constexpr const char* kLogoSprites[] = {"images/logos/classic.svg", "images/logos/base.svg",
                                        "images/logos/deluxe.svg", "images/logos/pellacorn.svg",
                                        "images/logos/hu.svg"};
constexpr const char* kClickSound = "audio/click.mp3";
constexpr float kClickVolume = 0.6f;

}  // namespace

// Works in three passes: the root with its shared widgets, then the screens gathered in `states`,
// then the Instantiate calls at the end. The screens are wired to each other and to the root
// through raw pointers in between, so a new screen must be created before the lines that refer to
// it.
void BuildMenuScene(Engine& engine, AppContext& context) {
  AppRecords& records = context.records;
  // Widgets and screens keep this reference or its address. The root's OnCreate assigns into the
  // same object and does not replace it, so what they hold stays valid after the load.
  Settings& settings = records.settings;
  const Platform& services = context.services;
  Object* rootObject = engine.CreateObject("Hushgrove");
  auto* fsm = rootObject->AddComponent<FiniteStateMachine>();
  auto* root = rootObject->AddComponent<Hushgrove>(records, services.audio, services.localization,
                                                   services.device);
  auto* document = rootObject->AddComponent<UiDocument>();
  Element* ui = document->Load(*services.files, "main");
  // When the layout does not load, the root goes up alone with an empty state list; the lookups
  // below all need `ui`.
  if (!ui) {
    engine.Instantiate(rootObject);
    return;
  }
  root->logoImage = Child(ui, "logoImage");

  // Widgets shared by the screens live on the root.
  auto* messagePanel = rootObject->AddComponent<MessagePanel>();
  messagePanel->panel = Child(ui, "messagePanel");
  // Looked up under the panel and not under the whole layout, so the search for these plain names
  // starts from the right element.
  messagePanel->message = Child(messagePanel->panel, "message");
  messagePanel->okButton = Child(messagePanel->panel, "okButton");
  messagePanel->cancelButton = Child(messagePanel->panel, "cancelButton");
  messagePanel->keys = services.keys;
  Element* loadingPanel = Child(ui, "loadingPanel");
  auto* pulse = rootObject->AddComponent<LoadingIndicator>();
  pulse->mark = Child(loadingPanel, "loadingIndicator");
  pulse->scaleMin = 0.8f;
  pulse->scaleMax = 1.0f;
  pulse->speed = 0.6f;
  auto* background = rootObject->AddComponent<Background>();
  background->logoImage = root->logoImage;
  background->settings = &settings;
  background->logoSprites.assign(std::begin(kLogoSprites), std::end(kLogoSprites));
  rootObject->AddComponent<PellacornLogo>()->image = Child(ui, "publisherLogo");
  auto* makerLogo = rootObject->AddComponent<QuorbitLogo>();
  makerLogo->image = Child(ui, "makerLogo");
  makerLogo->prefs = services.prefs;
  auto* learnMore = rootObject->AddComponent<RedirectURL>();
  learnMore->URL = context.deployment().learnMoreUrl;
  learnMore->PL_URL = context.deployment().learnMorePlUrl;
  learnMore->settings = &settings;
  learnMore->device = services.device;
  // The handler holds a bare pointer to the component. Both it and the document that loaded the
  // button belong to the root object, so they share its lifetime.
  BindClick(ui, "learnMoreButton", [learnMore] { learnMore->Redirect(); });
  Audio* audio = services.audio;
  // One clip serves both the role buttons and the general click sounds added near the end. It is
  // null when the platform has no audio.
  const AudioClipPtr click = audio ? audio->LoadClip(kClickSound) : nullptr;

  std::vector<State*> states;
  states.push_back(
      SplashState::Create(engine, ui, records, services.device, messagePanel, loadingPanel));
  MainState* mainState =
      MainState::Create(engine, ui, records, messagePanel, loadingPanel, root->logoImage);
  mainState->routineOwner = root;
  // May be null; the same call decides further down whether the invite screen is built at all.
  mainState->tableRoom = context.tableRoom();
  mainState->soundEffects = context.soundEffects();
  mainState->localization = services.localization;
  mainState->speech = services.speech;
  mainState->keys = services.keys;
  mainState->device = services.device;
  mainState->roleButtonClickSound = click;
  mainState->roleButtonClickVolume = kClickVolume;
  states.push_back(mainState);
  // Files, random and localization are dereferenced here, so the platform must supply all three.
  // Audio is passed on as a pointer, since it can be absent.
  states.push_back(EasterEggState::Create(engine, ui, root->logoImage, root->narration,
                                          services.audio, *services.files, services.keys,
                                          *services.random, *services.localization));
  auto* hub = MainSettingsState::Create(engine, ui, settings, messagePanel);
  hub->localization = services.localization;
  hub->keys = services.keys;
  states.push_back(hub);
  auto* help = HelpState::Create(engine, ui);
  help->files = services.files;
  help->localization = services.localization;
  help->keys = services.keys;
  states.push_back(help);
  // The table room where there is a server to meet on: the main screen offers it with the deal on.
  if (RoomHost* room = context.tableRoom()) {
    auto* invite = InvitePhonesState::Create(engine, ui);
    invite->room = room;
    invite->settings = &settings;
    invite->localization = services.localization;
    invite->keys = services.keys;
    // A table room from the context is taken to imply a room network among the services, which is
    // why the origin is read without a second test.
    invite->origin = services.room->Origin();
    states.push_back(invite);
  }
  // The settings screens walk back with the back key.
  auto withBackKey = [&](SettingsState* screen) {
    // Setting the keys here, through the common base type, spares each settings screen its own
    // line. The lambda captures the local list by reference, so it is only good within this
    // function.
    screen->keys = services.keys;
    states.push_back(screen);
  };
  withBackKey(
      AudioSettingsState::Create(engine, ui, settings, services.speech, services.localization));
  withBackKey(NarratorVoiceSettingsState::Create(engine, ui, settings, services.speech,
                                                 services.localization, &root->narration));
  withBackKey(TimersSettingsState::Create(engine, ui, settings, records.content().tokenKinds));
  auto* other = OtherSettingsState::Create(engine, ui, settings, messagePanel);
  // Points at the live record, not at a copy, so the screen and the rest of the app see the same
  // chosen words.
  other->chosenWords = &records.chosenWords;
  withBackKey(other);
  withBackKey(DifficultySettingsState::Create(engine, ui, settings));
  withBackKey(MayorChoiceSettingsState::Create(engine, ui, settings));
  withBackKey(RandomSayingsSettingsState::Create(engine, ui, settings));
  withBackKey(DeluxeOptionsSettingsState::Create(engine, ui, settings));
  auto* players = PlayersState::Create(engine, ui, settings);
  // Links the players screen to the main one: the deal is started by mainState, which therefore
  // has to exist already. An empty optional passes on that no mayor was given.
  players->onDeal = [mainState](std::optional<int> mayor) { mainState->StartDealtGame(mayor); };
  withBackKey(players);
  std::vector<Object*> menuObjects;
  // Taken before the word-list states are appended, because those screens start their own objects.
  // Collecting the objects after that step would instantiate them a second time.
  for (State* s : states) menuObjects.push_back(s->object());
  // The word-list screens build and start their own objects; their layout takes its place among
  // the menu's screens and they share the menu's message panel.
  const WordListServices listServices{records, context.communityLists(), context.deployment(),
                                      *services.localization, services.keys};
  // These states join only `states`, which lets the state machine know them, and stay out of
  // `menuObjects`.
  for (State* s : CreateWordListStates(engine, Child(ui, "screens"), listServices, messagePanel))
    states.push_back(s);

  // Once every screen's layout and long-press detector exists, so that each of them clicks.
  AddClickSounds(rootObject, ui, context.soundEffects(), click, kClickVolume);

  // Copies the finished list, so a state added to the local vector after this line would not reach
  // the machine.
  fsm->states = states;
  // The root goes ahead of the screens because its OnCreate resets the settings record together
  // with its listeners; listeners that a screen had added before that reset would be lost.
  engine.Instantiate(rootObject);
  for (Object* o : menuObjects) engine.Instantiate(o);
}

}  // namespace hg
