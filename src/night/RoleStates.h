// The night turns of the roles that only look or are looked at: Seer, Fortune Teller, Apprentice,
// Beholder, Masons, Thing and Minion. Each is skipped (hands over at once) when its role is not in
// play. The Mayor, the Doppelganger and the werewolves have files of their own.
#pragma once

#include "night/GameState.h"

namespace hg {

class SeerState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine Seer();
};

template <>
struct NightStateOf<Role::Seer> {
  using Type = SeerState;
};

class FortuneTellerState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine FortuneTeller();
};

template <>
struct NightStateOf<Role::FortuneTeller> {
  using Type = FortuneTellerState;
};

class ApprenticeState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;
  // The Apprentice's step: the word, the letters or a message, by the Mayor's secret role and the
  // seers in play (the key argument is not used).
  Routine Message(std::string key) override;

 private:
  Routine Apprentice();
};

template <>
struct NightStateOf<Role::Apprentice> {
  using Type = ApprenticeState;
};

class BeholderState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine Beholder();
};

template <>
struct NightStateOf<Role::Beholder> {
  using Type = BeholderState;
};

class MasonState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine Mason();
};

template <>
struct NightStateOf<Role::Mason> {
  using Type = MasonState;
};

class ThingState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine Thing();
};

template <>
struct NightStateOf<Role::Thing> {
  using Type = ThingState;
};

class MinionState : public GameState {
 public:
  using GameState::GameState;
  void OnFirstFrame() override;

 private:
  Routine Minion();
};

template <>
struct NightStateOf<Role::Minion> {
  using Type = MinionState;
};

}  // namespace hg
