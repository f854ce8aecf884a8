// The night turns of the roles that only look or are looked at: Seer, Fortune Teller, Apprentice,
// Beholder, Masons, Thing and Minion. Each is skipped (hands over at once) when its role is not in
// play. The Mayor, the Doppelganger and the werewolves have files of their own.
#pragma once

#include "night/GameState.h"

namespace hg {

class SeerState : public GameState {
 public:
  void OnFirstFrame() override;

 private:
  Routine Seer();
};

class FortuneTellerState : public GameState {
 public:
  void OnFirstFrame() override;

 private:
  Routine FortuneTeller();
};

class ApprenticeState : public GameState {
 public:
  void OnFirstFrame() override;
  // The Apprentice's step: the word, the letters or a message, by the Mayor's secret role and the
  // seers in play (the key argument is not used).
  Routine Message(std::string key) override;

 private:
  Routine Apprentice();
};

class BeholderState : public GameState {
 public:
  void OnFirstFrame() override;

 private:
  Routine Beholder();
};

class MasonState : public GameState {
 public:
  void OnFirstFrame() override;

 private:
  Routine Mason();
};

class ThingState : public GameState {
 public:
  void OnFirstFrame() override;

 private:
  Routine Thing();
};

class MinionState : public GameState {
 public:
  void OnFirstFrame() override;

 private:
  Routine Minion();
};

}  // namespace hg
