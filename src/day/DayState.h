// The day and the end of the game. The day wakes everybody, announces how long they have, runs the
// day timer on the game clock and reacts to Correct, Out of tokens or the time running out; the
// vote stage then runs one of the two hunts with its vote and updates the losses in a row. Whoops
// switches to the other hunt. All of it is one routine, restarted by Whoops.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "model/AnswerTokens.h"
#include "model/Hunts.h"
#include "night/GameState.h"
#include "night/NarrationKeys.h"

namespace hg {

class DayState : public GameState {
 public:
  bool isCorrect = false;
  bool isOutOfTokens = false;
  bool findWerewolfTeam = false;
  bool voteNow = false;
  std::map<int, std::string> timeKeys;
  RoutineHandle dayRoutine;

  // Takes the game screen's Correct, Out of tokens, Vote now and Whoops buttons. It reads the live
  // settings' gameTimerEnabled and languageCode.
  explicit DayState(const GameStateDeps& deps);
  void OnFirstFrame() override;
  void OnCorrectButtonClicked() { isCorrect = true; }
  void OnOutOfTokensButtonClicked() { isOutOfTokens = true; }
  void OnVoteNowButtonClicked() { voteNow = true; }
  void OnWhoopsButtonClicked();
  // The Mayor's answer tokens, when the table counts them on the phone: one token of a kind
  // (a limited kind that runs out ends the day as Out of tokens does), and the last one back.
  void OnAnswerTokenButtonClicked(size_t kind);
  void OnUndoTokenButtonClicked();
  // Who was pointed at, in a dealt game: a seat, or skip (-1). The first tap counts.
  void OnPlayerButtonClicked(int seat) {
    if (!pointed) pointed = seat;
  }
  void OnVoteSkipButtonClicked() { OnPlayerButtonClicked(-1); }

  Routine Day(bool whoops);

  std::optional<AnswerTokens> tokens;  // this day's, when counted
  std::optional<int> pointed;

 private:
  // The day's timer on every player's phone; -1 once the day is over.
  void ShowDayOnPhones(int secondsLeft);
  // Show and play K: caption K, narration K waited for, caption hidden.
  Routine ShowAndPlay(std::string key);
  Routine OneMinuteRemaining();
  Routine ThirtySecondsLeft();
  Routine RandomCongrats();
  Routine RandomFail();

  // The vote stage (VoteStage.cpp).
  Routine VoteStage();
  Routine WerewolfTeamFindVillageTeam();
  Routine WerewolfTeamVote(std::string werewolfTeamKey, std::string villageTeamKey);
  Routine VillageTeamFindWerewolfTeam();
  Routine VillageTeamVote(bool isDoppelgangerWerewolf);
  Routine HuntTimer(int seconds);
  void ShowHuntedCards(bool tappable, const std::vector<const RoleData*>& cards);
  // A translated base edition narrates each hunt with one clip.
  bool SingleClipHunts() const;

  // The token buttons on the timer panel and their captions.
  void ShowAnswerTokens();
  void RefreshAnswerTokens();
  // In a dealt game: asks who was pointed at, names the winner `winnerOf` gives for that player's
  // card (none for skip), and shows every player's role.
  Routine TakeThePointed(std::function<Team(Role)> winnerOf);
  Routine ShowTheEnd(std::optional<Team> winner);
  bool Dealt() const;
  std::vector<Element*> tokenButtons_;
  std::vector<Element*> playerButtons_;
};

}  // namespace hg
