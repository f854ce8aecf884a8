// The game scene's factory: objects, components, layout and wiring.
#include "app/GameScene.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/AppContext.h"
#include "day/DayState.h"
#include "frame/Engine.h"
#include "frame/FiniteStateMachine.h"
#include "frame/UiDocument.h"
#include "model/PlayTime.h"
#include "model/RoleTable.h"
#include "model/Session.h"
#include "night/DealState.h"
#include "night/DoppelgangerState.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/MayorState.h"
#include "night/NightOrder.h"
#include "night/NightState.h"
#include "night/RoleStates.h"
#include "night/WerewolfState.h"
#include "platform/Platform.h"
#include "presentation/LayoutBinding.h"
#include "presentation/PartialWord.h"

namespace hg {

namespace {

// Scene configuration: shipped clips and the button faces per edition.
constexpr int kBackgroundTracks = 12;
constexpr const char* kDaytimeMusic = "audio/daytime.mp3";
constexpr const char* kEditionFaces[kEditionCount] = {"classic", "base", "deluxe", "pellacorn"};

// Makes the states of the game scene, each on an object of its state's name, and registers them
// with the scene's machine.
struct StateMaker {
  Engine& engine;
  FiniteStateMachine& fsm;
  std::vector<Object*> objects;

  template <class T>
  void Add(const char* name, const GameStateDeps& deps) {
    Object* object = engine.CreateObject(name);
    fsm.states.push_back(object->AddComponent<T>(deps));
    objects.push_back(object);
  }
};

// The state of row I of the role table, when the row names one; its class is the one bound to
// the row's role (a row without one does not build).
template <size_t I>
void AddTurnState(StateMaker& make, const GameStateDeps& deps) {
  constexpr const RoleFacts& row = kRoleTable[I];
  if constexpr (row.state != nullptr)
    make.Add<typename NightStateOf<row.role>::Type>(row.state, deps);
}

template <size_t... I>
void AddTurnStates(StateMaker& make, const GameStateDeps& deps, std::index_sequence<I...>) {
  (AddTurnState<I>(make, deps), ...);
}

}  // namespace

void RegisterGameScene(Engine& engine, AppContext& context) {
  engine.RegisterScene("Game", SceneBuilder{BuildGameScene, &context});
}

void BuildGameScene(Engine& engine, AppContext& context) {
  Object* root = engine.CreateObject("Game");
  auto* fsm = root->AddComponent<FiniteStateMachine>();
  auto* game = root->AddComponent<Game>();
  game->audio = context.services.audio;
  game->speech = context.services.speech;
  game->localization = context.services.localization;
  game->random = context.services.random;

  // The root checks for the bootstrap scene; without it nothing else of the scene is built.
  engine.Instantiate(root);
  if (!game->started()) return;

  Object* clockObject = engine.CreateObject("PlayTime");
  auto* clock = clockObject->AddComponent<PlayTime>();

  Object* panelObject = engine.CreateObject("GamePanel");
  auto* layout = panelObject->AddComponent<UiDocument>();
  auto* partialWord = panelObject->AddComponent<PartialWord>();
  auto* panel = panelObject->AddComponent<GamePanel>();
  panel->partialWord = partialWord;
  // Without its layout the scene has nothing to show (the loader has logged why).
  if (!layout->Load(*context.services.files, "game")) return;
  panel->BindLayout(*layout);
  for (int e = 0; e < kEditionCount; ++e) {
    panel->outOfTokensSprites[e] =
        std::string("images/buttons/outoftokens_") + kEditionFaces[e] + ".svg";
    panel->correctSprites[e] = std::string("images/buttons/correct_") + kEditionFaces[e] + ".svg";
  }

  game->gamePanel = panel;
  game->backgroundAudio.assign(kBackgroundTracks + 2, nullptr);
  // Only the sounds this game's settings play are loaded: in the browser each one is a download
  // (the daytime music later, see Game::LoadDaytimeMusic).
  if (Audio* audio = context.services.audio) {
    const int track = context.records.session.backgroundAudio;
    if (track >= 1 && track <= kBackgroundTracks)
      game->backgroundAudio[track] =
          audio->LoadClip("audio/background" + std::to_string(track) + ".mp3");
  }
  if (context.records.session.daytimeMusic != 0) game->daytimeMusicPath = kDaytimeMusic;
  clock->onPause.Add([game] { game->OnPause(); });
  clock->onUnpause.Add([game] { game->OnUnpause(); });

  // The session is the records': the menu filled it, and Play again reloads this scene over it.
  Session& session = context.records.session;
  game->session = &session;
  panel->session = &session;
  partialWord->session = &session;
  // The root and the clock are this scene's own; Play again builds new ones.
  panel->clock = clock;
  // The live settings record (the game timer, the language) stays the menu's.
  Settings& settings = context.records.settings;
  panel->settings = &settings;

  // The night's start, one state per turn of the role table (named as its row names it; the night
  // order, night/NightOrder.cpp, says which follows which), and the day.
  const GameStateDeps deps{
      session, *game, *clock, *panel, settings, layout->root(), context.openTableRoom()};
  StateMaker make{engine, *fsm, {}};
  if (session.dealRoles && session.deal.IsDealt()) make.Add<DealState>(kDealState, deps);
  make.Add<NightState>(kNightState, deps);
  AddTurnStates(make, deps, std::make_index_sequence<std::size(kRoleTable)>{});
  make.Add<DayState>(kDayState, deps);
  fsm->RegisterStates();

  engine.Instantiate(clockObject);
  engine.Instantiate(panelObject);
  for (Object* o : make.objects) engine.Instantiate(o);
}

}  // namespace hg
