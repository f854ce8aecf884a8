// The root of the game scene. It starts the scene's state machine at the night and is the one
// place where the game turns narration keys into sound: PlayAudio(key) plays the recording
// "male_" + key through the narration player (with its clip-load limit) and finishes when it has
// ended, pause and resume follow the game clock, and it
// plays the night's background track and the daytime music. It also hands out the localized
// strings the game screen binds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/FiniteStateMachine.h"
#include "frame/Routine.h"
#include "platform/Audio.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Speech.h"
#include "presentation/NarrationPlayer.h"

namespace hg {

class GamePanel;
class Session;

class Game : public Component {
 public:
  NarrationPlayer narration;
  std::unique_ptr<AudioSource> backgroundAudioSource;  // background track and daytime music
  // Entries 1..12: the background tracks chosen by the session's backgroundAudio; 13: daytime
  // music.
  std::vector<AudioClipPtr> backgroundAudio;
  // The daytime music's file, loaded by LoadDaytimeMusic once the night's first line has been
  // said (in the browser it is a download that should not hold up the first narration); empty
  // when the music is off.
  std::string daytimeMusicPath;
  void LoadDaytimeMusic();
  GamePanel* gamePanel = nullptr;
  Session* session = nullptr;  // the app records' session, set by the scene factory
  // The services the night speaks, plays and draws through, set before creation by the factory.
  Audio* audio = nullptr;
  Speech* speech = nullptr;
  Localization* localization = nullptr;
  Random* random = nullptr;
  FiniteStateMachine* fsm = nullptr;

  Routine PlayAudio(std::string tableEntryReference);
  void PauseAudio();
  void UnpauseAudio();
  void StopAudio();
  void PlayBackgroundAudio();
  void PlayDaytimeMusic(int time);
  void StopBackgroundAudio();
  LocalizedString GetLocalizedString(const std::string& tableEntry,
                                     std::vector<std::string> arguments = {}) const;
  void OnPause() { PauseAudio(); }
  void OnUnpause() { UnpauseAudio(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  // False when the root found no bootstrap scene and only asked for it.
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace hg
