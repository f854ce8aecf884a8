// The base of every state of the game scene: which role the app talks to, which card a player
// tapped, and the narrated steps every role's turn is built from (wake, tap a card, see the word
// or some of its letters for the role timer, a message, a portrait, close). Each step is a
// routine the role script waits on: `co_await Wake("seer_wake");`.
//
// A state runs its script on its first frame, or hands over to the next state at once when its
// role is not in play (TurnInPlay); the night order says which state is next. Routines belong to
// the state and end when it is left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/FiniteStateMachine.h"
#include "frame/Routine.h"
#include "frame/State.h"
#include "model/Content.h"
#include "presentation/RoleButton.h"
#include "room/SeatView.h"

namespace hg {

class Element;
class Game;
class GamePanel;
class PlayTime;
class RoomHost;
class Session;
class Settings;

// What every state of the game scene works with, handed to it when the scene factory makes it.
struct GameStateDeps {
  Session& session;  // the app records' session: the menu filled it, Play again reuses it
  Game& game;        // the scene's root and clock: Play again builds new ones
  PlayTime& clock;
  GamePanel& panel;
  Settings& settings;  // the live settings record (the game timer, the language) stays the menu's
  Element* layout;     // the game screen's layout root
  // The table room when this phone hosts one: the players' phones show what each may see.
  RoomHost* room = nullptr;
};

// The class of the state that plays the night turn of `role`, bound beside that class:
// `template <> struct NightStateOf<Role::Seer> { using Type = SeerState; };`. The game scene makes
// one for every row of the role table that names a state (model/RoleTable.h).
template <Role role>
struct NightStateOf;

class GameState : public State {
 public:
  explicit GameState(const GameStateDeps& deps);

  const RoleData* currentRole = nullptr;
  const RoleData* tappedRole = nullptr;
  std::vector<std::unique_ptr<RoleButton>> roleButtons;

  virtual Routine Wake(std::string key);
  // The wake's caption and narration without opening anyone's eyes (a close uses it too).
  Routine Announce(std::string key);
  virtual Routine TapRole(std::string roleDelayKey, float roleDelayTime);
  virtual Routine Word(std::string key);
  virtual Routine Word();
  virtual Routine FortuneTellerPartialWord();
  virtual Routine WerewolfPartialWord();
  virtual Routine Close(std::string key);
  virtual Routine Message(std::string key);
  virtual void SpawnRoleButtons();
  virtual void DestroyRoleButtons();
  virtual void OnRoleButtonClicked(RoleButton* roleButton);
  virtual Routine Pause(const RoleData* role = nullptr);

  void OnEnableState() override;

 protected:
  GamePanel* const gamePanel;
  Session* const session;
  Game* const gameRoot;
  PlayTime* const clock;
  Settings* const settings;
  RoomHost* const room;

  // Whether players' phones hold the table's players: the word, the letters and the candidates
  // then appear on those phones only, and this screen shows captions and timers.
  bool PhonesJoined() const;
  // The players' phones show `moment` from now on (nothing without phones).
  void ShowOnPhones(const TableMoment& moment);
  // The night's moment of this state's turn: its players' eyes open or not, what they see.
  void ShowOnPhones(bool awake, Sight sight);

  Game& game() const;
  // Play K: start the narration of `key` and wait until it has finished.
  Routine Play(std::string key);
  // Shows something for the role timer: counts the session's roleTimer down on the game clock.
  Routine TimedDisplay();
  // The night order (NightOrder.h): TurnInPlay hands over to the next turn at once when this
  // state's turn is not in play and says whether it is; EndTurn hands over once the turn is over.
  bool TurnInPlay();
  void EndTurn();
};

}  // namespace hg
