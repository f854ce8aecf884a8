// The setup screen: player count, the role cards in play, difficulty, the day timer and (Deluxe)
// speed words, then Play. It edits the live settings and follows their change events, so a change
// made elsewhere (a new edition on the settings hub) rebuilds it.
//
// The selection lives in two places kept in step: each role button's selected look, and
// settings.selectedRoles (the positions of the selected buttons). A tap on a card sets the player
// count to the number of selected cards; the count buttons change the count and apply the
// edition's preset for it when there is one.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/State.h"
#include "model/AppRecords.h"
#include "model/Content.h"
#include "model/Settings.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Speech.h"
#include "platform/Ui.h"
#include "presentation/AudioPlayer.h"
#include "presentation/HoldTimeButton.h"
#include "presentation/LongClickButton.h"
#include "presentation/MessagePanel.h"
#include "presentation/RoleButton.h"
#include "presentation/Subscriptions.h"
#include "presentation/TextBinding.h"
#include "room/RoomHost.h"

namespace hg {

class MainState : public State {
 public:
  Element* mainPanel = nullptr;
  Element* contentTransform = nullptr;  // the container of the role buttons
  HoldTimeButton* playerCountButton = nullptr;
  Element* playerCountButtonText = nullptr;
  std::vector<TextBinding> playerCountStringEvents;
  Element* difficultyButtonText = nullptr;
  Element* difficultyMark = nullptr;      // the difficulty's colour beside its name
  Element* playDifficultyText = nullptr;  // Play names the difficulty its colour shows
  TextBinding difficultyStringEvent;
  Element* gameTimerButton = nullptr;
  std::array<std::string, 2> gameTimerButtonSprites;  // 0 timer off, 1 timer on
  Element* gameTimerButtonText = nullptr;
  TextBinding gameTimerStringEvent;
  Element* playButton = nullptr;
  TextBinding playStringEvent;
  Element* playReasonText = nullptr;  // under a disabled Play: what the cards still lack
  // "Invite phones", offered with the deal on where there is a table room.
  Element* invitePhonesButton = nullptr;
  Element* speedwordsButton = nullptr;
  Element* speedwordsButtonImage = nullptr;
  Element* mainControls = nullptr;
  // − and + beside the count: one step each, unavailable at the edition's limits.
  Element* playerCountSubtractButton = nullptr;
  Element* playerCountAddButton = nullptr;
  Element* playerCountControls = nullptr;
  std::vector<const RoleData*> classicRoles, baseRoles, deluxeRoles, pellacornRoles;
  std::array<const RoleData*, kEditionCount> mayorRoleData{};
  Element* roleButtonTemplate = nullptr;
  Element* loadingPanel = nullptr;
  MessagePanel* messagePanel = nullptr;
  // The narration's sources, set by the menu scene: a Play waits for the narration pack while it
  // is still downloading, and says once when the chosen device voice is not on this device.
  Localization* localization = nullptr;
  Speech* speech = nullptr;
  Keys* keys = nullptr;      // back closes the count controls, or quits
  Device* device = nullptr;  // its media volume, and quitting
  // The pack's download progress, shown while it is on its way and the pack is what will speak.
  Element* narrationProgressText = nullptr;
  // Runs the game load, which outlives this screen's pop (the menu root); none: the screen.
  Component* routineOwner = nullptr;
  // The table room this phone may host (none where there is no server to meet on): a dealt game
  // shows each player's card on their own phone.
  RoomHost* tableRoom = nullptr;
  std::vector<RolePreset> classicRolePresets, baseRolePresets, deluxeRolePresets,
      pellacornRolePresets;
  std::vector<std::unique_ptr<RoleButton>> roleButtons;
  // The click of a role card (the layout's buttons get theirs from the scene).
  AudioPlayer* soundEffects = nullptr;  // plays the role buttons' click
  AudioClipPtr roleButtonClickSound;
  float roleButtonClickVolume = 1.0f;

  static constexpr float ALPHA = 0.4f;
  // Shown instead of starting when the enabled lists hold no usable word of the difficulty.
  static constexpr const char* kNoWordsKey = "main_no_words";
  static constexpr const char* kPlayNeedsKey = "main_play_needs";
  static constexpr const char* kDifficultyCaptionKey = "main_difficulty";  // a level in words
  static constexpr const char* kVoiceMissingKey = "narrator_voice_missing";
  static constexpr const char* kNarrationLoadingKey = "narration_loading";
  static constexpr const char* kNarrationProgressKey = "main_narration_progress";
  // Said on the main screen and on Play when the pack did not arrive, by why.
  static constexpr const char* kNarrationOfflineKey = "narration_unavailable_offline";
  static constexpr const char* kNarrationServerErrorKey = "narration_unavailable_server";

  // Builds the screen from the menu layout (`ui`), with the cards and presets of the records'
  // content; it edits the records' settings and starts the session with the records.
  // `logo` is the header logo whose hold opens the easter egg.
  static MainState* Create(Engine& engine, Element* ui, AppRecords& records,
                           MessagePanel* messagePanel, Element* loadingPanel, Element* logo);

  void OnEnableState() override;
  void OnDisableState() override;
  // The back key closes the player-count stepper; on the main screen itself it leaves the app
  // (in a browser: the page before it).
  void OnUpdate() override;

  // Handlers bound in the layout.
  void OnPlayerCountButtonClicked();
  void OnPlayerCountHoldTimeExpired();
  void OnSubtractPlayerButtonClicked();
  void OnAddPlayerButtonClicked();
  void OnConfirmButtonClicked();
  void OnDifficultyButtonClicked();
  void OnDifficultyButtonHold() { GoTo("DifficultySettingsState"); }
  void OnGameTimerButtonClicked();
  void OnGametimerButtonHold() { GoTo("TimersSettingsState"); }
  void OnSpeedwordsButtonClicked();
  void OnSettingsButtonClicked() { GoTo("MainSettingsState"); }
  void OnInvitePhonesButtonClicked() { GoTo("InvitePhonesState"); }
  void OnLogoHold() { GoTo("EasterEggState"); }
  void OnPlayButtonClicked();
  // The players screen's Deal: the game starts as Play would, dealt with that Mayor (none: one at
  // random).
  void StartDealtGame(std::optional<int> pickedMayor);

  void SpawnRoles();
  void SelectPresetRoles();
  void OnRoleButtonClicked(RoleButton* button);
  bool IsValidRoleSelection(int numPlayers) const;
  // What the selection lacks for IsValidRoleSelection, as the choice of "main_play_needs"
  // ("werewolf", "seer", "seerfortune", "villager", "cards"); empty when it is valid.
  std::string MissingForPlay(int numPlayers) const;
  // Play can be tapped exactly when the selection is valid; otherwise the line under it says why.
  void UpdatePlayButton();
  void UpdateCountSteps();

  // Listeners of the settings.
  void OnPlayerCountChanged();
  void OnEditionChanged();
  void OnDifficultyChanged();
  void OnGameTimerChanged() { gameTimerStringEvent.Refresh(); }
  void OnGameTimerEnabledChanged();
  void OnSpeedwordsEnabledChanged();

  Settings* settingsRecord() const { return settings; }

 private:
  // The first-frame work, done at the first show so that a tap in the frame after the screen
  // appeared already finds its cards and settings.
  void SetUp();
  void GoTo(const std::string& stateName);
  const std::vector<const RoleData*>* RolesOf(Edition edition) const;
  const std::vector<RolePreset>& PresetsOf(Edition edition) const;
  void SetSelected(int position, bool selected);
  // Before the game loads: the one message about a missing device voice, and the wait for a
  // narration pack that is still downloading.
  void StartAfterVolumeCheck();
  void StartWhenNarrationReady();
  Routine WaitForNarration();
  void StartLoadGame();
  Routine LoadGame();
  bool withoutNarration_ = false;   // the user chose to play without the pack
  std::optional<int> pickedMayor_;  // the seat the players screen made the Mayor
  bool PackSpeaks() const;
  // What to say about the pack: its percentage (0..99) while it downloads, kPackOffline or
  // kPackServerError when it did not arrive, -1 once it is there.
  static constexpr int kPackOffline = 100, kPackServerError = 101;
  int PackStatus() const;
  static void BindPackStatus(Element* text, int status, const char* progressKey);
  void UpdateNarrationProgress();
  int shownProgress_ = -1;  // the PackStatus in narrationProgressText; -1 while it is hidden

  AppRecords* records_ = nullptr;
  Settings* settings = nullptr;  // records_->settings once set up
  Subscriptions subscriptions_;
};

}  // namespace hg
