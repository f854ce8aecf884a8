// What one player's phone may show at a moment of the game, and the rule that decides it. The
// narrator's phone describes the moment (TableMoment: the phase, whose turn is open, what that
// turn is shown); SeatViewFor turns it into the one player's view, so the word, a role or the
// letters are put only into the views of the players allowed to see them. Plain data: the host
// sends a view as JSON (RoomMessages.h) and the player's phone shows it as it came.
#pragma once

#include <string>
#include <vector>

#include "model/Deal.h"
#include "model/Enums.h"

namespace hg {

enum class SeatScreen {
  Waiting,  // at the table, no game dealt yet
  Card,     // the deal: hold to see one's own card
  Neutral,  // eyes closed: the same screen on every phone not awake
  Awake,    // one's role is awake and sees what `sight` says
  Day,      // the day's timer
  End,      // the game is over
};

// What an awake role is shown.
enum class Sight {
  Nothing,  // awake, nothing on the phone (a tap on the table, a thumb raised)
  Word,     // the whole word
  Letters,  // some letters of the word
  Choice,   // something to pick: the Mayor's candidates, or the werewolves' letter of the word
  Fellows,  // eyes open on the table: the turn's fellows (below) and nothing else
};

// The moment of the game as the narrator's phone plays it; no per-player data.
struct TableMoment {
  enum class Phase { Waiting, Deal, Night, Day, End };
  Phase phase = Phase::Waiting;
  // Night: the role whose turn is open (its players' eyes are open); `awake` false between turns.
  bool awake = false;
  Role turn = Role::MaleVillager;
  Sight sight = Sight::Nothing;
  // The role the Doppelganger copied, once known: it then wakes with the masons or werewolves.
  bool doppelgangerCopied = false;
  Role copied = Role::MaleVillager;
  std::string word;                  // Sight::Word
  std::vector<std::string> letters;  // Sight::Letters: every letter, "" where hidden
  std::vector<std::string> choices;  // Sight::Choice: the candidates easiest first, or letters
  int secondsLeft = 0;               // Day
};

struct SeatView {
  SeatScreen screen = SeatScreen::Waiting;
  // Card: one's own card and whether one is also the Mayor.
  Role role = Role::MaleVillager;
  bool mayor = false;
  // Awake: whose turn woke this phone and what it shows.
  Role turn = Role::MaleVillager;
  Sight sight = Sight::Nothing;
  std::string word;
  std::vector<std::string> letters;
  std::vector<std::string> choices;
  // The other players the turn shows, whatever the sight: fellow masons and werewolves, the
  // werewolves to the Minion, the word's knowers to the Beholder.
  std::vector<std::string> fellows;
  int secondsLeft = 0;  // Day

  bool operator==(const SeatView&) const = default;
};

// The view of the deal's `player` (its index in the deal) at `moment`. A player outside the deal
// gets the waiting screen. Views hold no name of their own player, so the phones not awake get the
// very same view and the host sends it to them as one message.
SeatView SeatViewFor(const Deal& deal, const TableMoment& moment, int player);

// Whether `player` has their eyes open in the night turn of `moment`.
bool IsAwake(const Deal& deal, const TableMoment& moment, int player);

}  // namespace hg
