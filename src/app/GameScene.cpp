// The game scene's factory: objects, components, layout and wiring.
#include "app/GameScene.h"

#include <string>

#include "app/AppContext.h"
#include "day/DayState.h"
#include "frame/Engine.h"
#include "frame/FiniteStateMachine.h"
#include "frame/UiDocument.h"
#include "model/PlayTime.h"
#include "model/Session.h"
#include "night/DoppelgangerState.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/MayorState.h"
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

template <class T>
T* AddState(Engine& engine, FiniteStateMachine* fsm, const char* name) {
  Object* object = engine.CreateObject(name);
  T* state = object->AddComponent<T>();
  fsm->states.push_back(state);
  return state;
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

  // One object per state, each named as the night order (night/NightOrder.cpp) names it; which
  // follows which is the order's business, not this list's.
  auto* night = AddState<NightState>(engine, fsm, "NightState");
  auto* mayor = AddState<MayorState>(engine, fsm, "MayorState");
  auto* doppelganger = AddState<DoppelgangerState>(engine, fsm, "DoppelgangerState");
  auto* seer = AddState<SeerState>(engine, fsm, "SeerState");
  auto* fortuneTeller = AddState<FortuneTellerState>(engine, fsm, "FortuneTellerState");
  auto* apprentice = AddState<ApprenticeState>(engine, fsm, "ApprenticeState");
  auto* beholder = AddState<BeholderState>(engine, fsm, "BeholderState");
  auto* mason = AddState<MasonState>(engine, fsm, "MasonState");
  auto* thing = AddState<ThingState>(engine, fsm, "ThingState");
  auto* werewolf = AddState<WerewolfState>(engine, fsm, "WerewolfState");
  auto* minion = AddState<MinionState>(engine, fsm, "MinionState");
  auto* day = AddState<DayState>(engine, fsm, "DayState");
  const std::vector<GameState*> states = {night,         mayor,      doppelganger, seer,
                                          fortuneTeller, apprentice, beholder,     mason,
                                          thing,         werewolf,   minion,       day};
  std::vector<Object*> stateObjects;
  for (GameState* s : states) stateObjects.push_back(s->object());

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

  for (GameState* s : states) s->gamePanel = panel;
  // The session is the records': the menu filled it, and Play again reloads this scene over it.
  Session& session = context.records.session;
  game->session = &session;
  panel->session = &session;
  partialWord->session = &session;
  for (GameState* s : states) s->session = &session;
  // The root and the clock are this scene's own; Play again builds new ones.
  panel->clock = clock;
  for (GameState* s : states) {
    s->gameRoot = game;
    s->clock = clock;
  }
  // The live settings record (the game timer, the language) stays the menu's.
  Settings& settings = context.records.settings;
  panel->settings = &settings;
  werewolf->settings = &settings;
  day->settings = &settings;
  mayor->magicWordButtonTemplate = Child(layout->root(), "magicWordButtonTemplate");
  mayor->magicWordChoicesPanel = Child(layout->root(), "magicWordChoicesPanel");
  panel->confirmButton->onClick.Add([werewolf] { werewolf->OnConfirmButtonClicked(); });
  panel->correctButton->onClick.Add([day] { day->OnCorrectButtonClicked(); });
  panel->outOfTokensButton->onClick.Add([day] { day->OnOutOfTokensButtonClicked(); });
  panel->voteNowButton->onClick.Add([day] { day->OnVoteNowButtonClicked(); });
  panel->whoopsButton->onClick.Add([day] { day->OnWhoopsButtonClicked(); });

  engine.Instantiate(clockObject);
  engine.Instantiate(panelObject);
  for (Object* o : stateObjects) engine.Instantiate(o);
}

}  // namespace hg
