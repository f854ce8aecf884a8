// Plays one game scene headlessly from a scenario and reports what a player would see and hear,
// one JSON object per line: {"t": seconds since the game scene started, "frame": N, "ev": kind,
// ...fields}. The kinds: state, narration, caption, hide, buttons, candidates, magicWord,
// partialWord, timer, voteTimer, roles, losses, token, pointed, winner, scene, log, and with
// phones at the table (a deal's "phones") phone: what one player's phone shows now
// ({"player": name, "view": {...}}).
//
// The run ends when the vote stage has put up the end buttons, or after 30 simulated seconds
// without an event (the scenario's actions have run out and nothing happens any more).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Scenario.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/RoomRelay.h"
#include "model/GameTrace.h"

namespace hg {
class Element;
class Game;
class GamePanel;
}  // namespace hg

namespace hg::sim {

// The root of the game scene running on `engine`: none before the scene, after it, or while its
// root has only asked for the bootstrap scene.
Game* RunningGame(const Engine& engine);

struct SimOptions {
  uint64_t seed = 1;
  float clipSeconds = 1.0f;
  float frameSeconds = 1.0f / 60.0f;
};

using LineSink = std::function<void(const std::string& line)>;

class SimRunner : public GameTrace {
 public:
  // `out` receives each event line; without it the game runs silently (for the benchmark).
  SimRunner(const Scenario& scenario, const SimOptions& options, LineSink out = {});
  ~SimRunner() override;
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // Plays the game to its end: 0, or 1 with `error` set when the players' actions do not fit
  // the game (a card that is not offered, a candidate or letter that does not exist).
  int Run(std::string* error);

  // Frame by frame, for tests that act between frames: Start sets up the session and opens the
  // scene; Step runs the players' actions and one frame.
  enum class Status { Running, Ended, Failed };
  void Start();
  Status Step(std::string* error);
  // After a game has ended: clears the played words, presses Play again and plays the next game
  // with the same actions.
  int PlayAgain(std::string* error);

  HeadlessApp& app() { return *app_; }
  uint64_t frames() const { return app_->engine.time().frameCount; }
  bool ended() const { return ended_; }

  // GameTrace.
  void OnState(const std::string& name) override;
  void OnNarration(const std::string& key) override;
  void OnCaption(CaptionSlot slot, const std::string& key,
                 const std::vector<std::string>& args) override;
  void OnHide(CaptionSlot slot) override;
  void OnButtons(const ActiveButtons& buttons) override;
  void OnCandidates(const WordsByDifficulty& words) override;
  void OnMagicWord(const std::string& word) override;
  void OnPartialWord(const std::string& revealed) override;
  void OnTimer(const std::string& text) override;
  void OnVoteTimer(const std::string& text) override;
  void OnRoles(RolesPanel panel, const std::vector<const RoleData*>& cards) override;
  void OnLosses(int value) override;
  void OnToken(const std::string& kind, int given, int left) override;
  void OnPointed(int seat) override;
  void OnWinner(const std::string& team) override;

 private:
  struct Impl;
  struct Phone;
  void SetUpSession();
  // The table room: every dealt player's phone joins and holds its player; each frame the phones
  // read what they were sent, and a phone whose view changed is an event.
  void SeatPhones();
  void UpdatePhones();
  void DealCards(const DealSetup& setup);
  int Play(std::string* error);
  bool Drive(std::string* error);
  bool DriveTokens(GamePanel& panel, std::string* error);
  bool PressAfter(Element* e, float after, double* since);
  double Now() const;
  // Marks an event; true when it is to be written (a sink is installed).
  bool Event();
  void Emit(const char* kind, const std::string& fields);

  Scenario scenario_;
  SimOptions options_;
  LineSink out_;
  std::unique_ptr<RoomRelay> relay_;  // before the app, which talks through it
  std::unique_ptr<HeadlessApp> app_;
  std::vector<std::unique_ptr<Phone>> phones_;
  std::unique_ptr<Impl> impl_;
  double gameStart_ = -1;
  double lastEvent_ = 0;
  double playStart_ = 0;  // engine time when the current game began to be played
  bool ended_ = false;
  std::string dealError_;  // why the scenario's deal could not be made
};

}  // namespace hg::sim
