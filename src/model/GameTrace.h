// What a player of the game scene sees and hears, reported at the moment it happens: state pushes,
// narration started, captions bound and hidden, button sets, candidates, the magic word, the
// partial word, timers, role cards shown, the losses in a row, answer tokens, who was pointed at
// and the winner. The simulator prints these and the tests compare them with the rules. The
// listener is the session's (Session::trace); in the app none is installed and nothing is built.
#pragma once

#include <string>
#include <vector>

#include "model/Content.h"
#include "model/Session.h"

namespace hg {

// The caption lines of the game screen.
enum class CaptionSlot { Small, Large, Top, Middle, Lower, Warning, Vote };
const char* CaptionSlotName(CaptionSlot slot);

// The two places role cards are shown: the panel a woken role taps, and the cards of a hunt.
enum class RolesPanel { Tap, Vote };
const char* RolesPanelName(RolesPanel panel);

struct ActiveButtons {
  bool pause = false, stop = false, whoops = false, main = false, playAgain = false,
       difficulty = false;
};

class GameTrace;

// The listener of `session`'s game, or null (no session, or none installed). One shared call
// rather than the test at every report: the reports are many and the web bundle counts bytes.
[[gnu::noinline]] GameTrace* TraceOf(const Session* session);

class GameTrace {
 public:
  virtual ~GameTrace() = default;
  virtual void OnState(const std::string& /*name*/) {}
  virtual void OnNarration(const std::string& /*key*/) {}
  virtual void OnCaption(CaptionSlot, const std::string& /*key*/,
                         const std::vector<std::string>& /*args*/) {}
  virtual void OnHide(CaptionSlot) {}
  virtual void OnButtons(const ActiveButtons&) {}
  virtual void OnCandidates(const WordsByDifficulty&) {}
  virtual void OnMagicWord(const std::string& /*word*/) {}
  virtual void OnPartialWord(const std::string& /*revealed*/) {}
  virtual void OnTimer(const std::string& /*text*/) {}
  virtual void OnVoteTimer(const std::string& /*text*/) {}
  virtual void OnRoles(RolesPanel, const std::vector<const RoleData*>& /*cards*/) {}
  virtual void OnLosses(int /*value*/) {}
  // A token given or taken back: the kind's key, how many of it are given and, when limited, left.
  virtual void OnToken(const std::string& /*kind*/, int /*given*/, int /*left*/) {}
  // Who the table pointed at by the phone: a seat of the deal, or -1 when it skipped.
  virtual void OnPointed(int /*seat*/) {}
  // The winner the phone names: "village", "werewolf_team".
  virtual void OnWinner(const std::string& /*team*/) {}
};

}  // namespace hg
