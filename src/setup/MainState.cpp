// The setup screen: building the cards, presets, validity, the captions and starting a game.
#include "setup/MainState.h"

#include <algorithm>

#include "frame/FiniteStateMachine.h"
#include "model/Session.h"
#include "presentation/ButtonClickSoundEffect.h"
#include "presentation/DifficultyColors.h"
#include "presentation/GameTimerArguments.h"
#include "presentation/LayoutBinding.h"
#include "presentation/NarrationPlayer.h"
#include "setup/NativeAudioManager.h"

namespace hg {

// Runs the setup screen: it lays out an edition's role cards, judges whether the chosen ones make
// a game, and carries a tap on Play through to loading the Game scene. Create wires the elements,
// but `settings` stays null until the first OnEnableState calls SetUp, which subscribes to the
// record and draws it. The choice is held as the cards' own selected state, as positions in
// settings->selectedRoles and as the player count, and the handlers keep these together. Play
// passes through the word check, the players screen when roles are dealt here, the volume check
// and the narration check before LoadGame fills the session.
MainState* MainState::Create(Engine& engine, Element* ui, AppRecords& records,
                             MessagePanel* messagePanel, Element* loadingPanel, Element* logo) {
  Object* o = engine.CreateObject("MainState");
  auto* s = o->AddComponent<MainState>();
  s->records_ = &records;
  const GameContent& content = records.content();
  Element* panel = s->mainPanel = Child(ui, "mainPanel");
  s->contentTransform = Child(panel, "contentTransform");
  s->roleButtonTemplate = Child(panel, "roleButtonTemplate");
  s->mainControls = Child(panel, "mainControls");
  s->playerCountControls = Child(panel, "playerCountControls");
  s->narrationProgressText = Child(panel, "narrationProgressText");
  s->playerCountButton = o->AddComponent<HoldTimeButton>();
  s->playerCountButton->SetButton(Child(panel, "playerCountButton"));
  s->playerCountButtonText = Child(panel, "playerCountButtonText");
  // Shared by the caption on the count button and the one in the count controls. `settings` is
  // still null here, so this and the other caption functions may first run once SetUp has set it.
  auto count = [s] { return std::vector{Arg(s->settings->playerCount)}; };
  s->playerCountStringEvents = {
      {s->playerCountButtonText, "main_player_count", count},
      {Child(panel, "playerCountControlsText"), "main_player_count", count}};
  s->difficultyButtonText = Child(panel, "difficultyButtonText");
  s->difficultyMark = Child(panel, "difficultyMark");
  s->playDifficultyText = Child(panel, "playDifficultyText");
  s->difficultyStringEvent = {s->difficultyButtonText, "main_difficulty",
                              [s] { return std::vector{Arg(Index(s->settings->difficulty))}; }};
  s->gameTimerButton = Child(panel, "gameTimerButton");
  // Off first, then on: OnGameTimerEnabledChanged picks the sprite by position.
  s->gameTimerButtonSprites = {"images/ui/timer_off.svg", "images/ui/timer_on.svg"};
  s->gameTimerButtonText = Child(panel, "gameTimerButtonText");
  // The on/off flag goes in front of the timer's own arguments, so the flag is the caption's first
  // argument and the others move up by one.
  s->gameTimerStringEvent = {s->gameTimerButtonText, "main_game_timer", [s] {
                               std::vector<std::string> args{Arg(s->settings->gameTimerEnabled)};
                               for (std::string& a : GameTimerArguments(*s->settings))
                                 args.push_back(std::move(a));
                               return args;
                             }};
  s->playButton = Child(panel, "playButton");
  s->playStringEvent = {Child(panel, "playButtonText"), "main_play",
                        [s] { return std::vector{Arg(s->settings->SpeedwordsEnabled())}; }};
  s->playReasonText = Child(panel, "playReasonText");
  s->speedwordsButton = Child(panel, "speedwordsButton");
  s->speedwordsButtonImage = Child(panel, "speedwordsButtonImage");
  s->loadingPanel = loadingPanel;
  s->messagePanel = messagePanel;

  // These lists hold pointers to the content's role records, and SelectPresetRoles matches cards
  // to presets by those pointers, so the content has to outlive this screen.
  s->classicRoles = content.roles[Index(Edition::Classic)];
  s->baseRoles = content.roles[Index(Edition::Base)];
  s->deluxeRoles = content.roles[Index(Edition::Deluxe)];
  s->pellacornRoles = content.roles[Index(Edition::Pellacorn)];
  s->mayorRoleData = content.mayorRoleData;
  s->classicRolePresets = content.presets[Index(Edition::Classic)];
  s->baseRolePresets = content.presets[Index(Edition::Base)];
  s->deluxeRolePresets = content.presets[Index(Edition::Deluxe)];
  s->pellacornRolePresets = content.presets[Index(Edition::Pellacorn)];

  BindClick(panel, "playerCountButton", [s] { s->OnPlayerCountButtonClicked(); });
  BindClick(panel, "subtractPlayerButton", [s] { s->OnSubtractPlayerButtonClicked(); });
  BindClick(panel, "addPlayerButton", [s] { s->OnAddPlayerButtonClicked(); });
  // The same steps beside the count itself, so that one player less is one tap.
  s->playerCountSubtractButton = Child(panel, "playerCountSubtractButton");
  s->playerCountAddButton = Child(panel, "playerCountAddButton");
  BindClick(panel, "playerCountSubtractButton", [s] { s->OnSubtractPlayerButtonClicked(); });
  BindClick(panel, "playerCountAddButton", [s] { s->OnAddPlayerButtonClicked(); });
  BindClick(panel, "confirmButton", [s] { s->OnConfirmButtonClicked(); });
  BindClick(panel, "difficultyButton", [s] { s->OnDifficultyButtonClicked(); });
  BindClick(panel, "gameTimerButton", [s] { s->OnGameTimerButtonClicked(); });
  BindClick(panel, "speedwordsButton", [s] { s->OnSpeedwordsButtonClicked(); });
  BindClick(panel, "settingsButton", [s] { s->OnSettingsButtonClicked(); });
  BindClick(panel, "playButton", [s] { s->OnPlayButtonClicked(); });
  s->invitePhonesButton = Child(panel, "invitePhonesButton");
  BindClick(panel, "invitePhonesButton", [s] { s->OnInvitePhonesButtonClicked(); });
  // Each call adds a component of its own to the screen's object. The difficulty and timer buttons
  // thus have a hold handler beside the click bound above.
  auto longPress = [o](Element* button, std::function<void()> handler) {
    auto* l = o->AddComponent<LongClickButton>();
    l->SetButton(button);
    l->onLongClick.Add(std::move(handler));
  };
  longPress(Child(panel, "difficultyButton"), [s] { s->OnDifficultyButtonHold(); });
  longPress(s->gameTimerButton, [s] { s->OnGametimerButtonHold(); });
  longPress(logo, [s] { s->OnLogoHold(); });
  return s;
}

// The first show finds no settings and runs SetUp, once. Each later show is a return from another
// screen and saves the record, so that what was changed there is stored.
void MainState::OnEnableState() {
  if (settings) settings->Save(records_->prefs);
  mainPanel->SetActive(true);
  if (!settings) SetUp();
}

// Hides the panel but keeps the subscriptions, so a change made on another screen, such as a new
// edition, still rebuilds the cards here.
void MainState::OnDisableState() {
  mainPanel->SetActive(false);
}

// One number for the pack's state: -1 when it has fully arrived, a failure code, or the percentage
// so far. Progress of 0.426 gives 42, and the cap at 99 keeps an unfinished pack from reading as
// 100. The failure codes share the range of int with the percentages, so they must stay clear of 0
// to 99 and of -1.
int MainState::PackStatus() const {
  const float progress = localization->ClipsProgress();
  if (progress >= 1) return -1;
  switch (localization->ClipsFailure()) {
    case Localization::Failure::Offline:
      return kPackOffline;
    case Localization::Failure::ServerError:
      return kPackServerError;
    case Localization::Failure::None:
      break;
  }
  return std::min(99, static_cast<int>(progress * 100));
}

// Expects a pack that is still incomplete: a status of -1 would be printed as a number. The
// failure texts are the same for both callers; the progress text is the caller's own.
void MainState::BindPackStatus(Element* text, int status, const char* progressKey) {
  if (status == kPackOffline)
    text->BindText(kNarrationOfflineKey, {});
  else if (status == kPackServerError)
    text->BindText(kNarrationServerErrorKey, {});
  else
    text->BindText(progressKey, {std::to_string(status)});
}

// Called on every update, so it touches the text only when the status differs from the one last
// shown. A pack that is not going to speak counts as complete, which hides the text.
void MainState::UpdateNarrationProgress() {
  if (!settings || !localization) return;
  const int status = PackSpeaks() ? PackStatus() : -1;
  if (status == shownProgress_) return;
  shownProgress_ = status;
  narrationProgressText->SetActive(status >= 0);
  if (status >= 0) BindPackStatus(narrationProgressText, status, kNarrationProgressKey);
}

// The pack is the narrator when narration is on and the device lacks the chosen voice. A chosen
// voice that has gone missing therefore brings the pack back into use.
bool MainState::PackSpeaks() const {
  const std::string& voice = settings->narratorVoice;
  return settings->narrationEnabled && !NarrationPlayer::HasVoice(speech, voice);
}

// Builds the screen from the stored record. The record must be set before anything is drawn, and
// the cards must exist before the selection is applied, because stored positions are indexes into
// roleButtons.
void MainState::SetUp() {
  playerCountButton->onHoldTimeExpired.Add([this] { OnPlayerCountHoldTimeExpired(); });
  settings = &records_->settings;
  subscriptions_.Add(settings->onEditionChanged, [this] { OnEditionChanged(); });
  subscriptions_.Add(settings->onPlayerCountChanged, [this] { OnPlayerCountChanged(); });
  subscriptions_.Add(settings->onDifficultyChanged, [this] { OnDifficultyChanged(); });
  subscriptions_.Add(settings->onGameTimerChanged, [this] { OnGameTimerChanged(); });
  subscriptions_.Add(settings->onGameTimerEnabledChanged, [this] { OnGameTimerEnabledChanged(); });
  subscriptions_.Add(settings->onSpeedwordsEnabledChanged,
                     [this] { OnSpeedwordsEnabledChanged(); });
  OnGameTimerEnabledChanged();
  SpawnRoles();
  // A stored selection is kept if its size fits the player count. With 6 players and 4 stored
  // positions the preset for 6 replaces it; if there is no such preset, the stored positions stay.
  if (static_cast<int>(settings->selectedRoles.size()) != settings->playerCount)
    SelectPresetRoles();
  // A stored position outside this edition's cards is dropped rather than kept dangling.
  std::vector<int>& selected = settings->selectedRoles;
  // Has to come before the loop below, which indexes roleButtons without a check. With 10 cards,
  // positions 0 to 9 survive.
  selected.erase(
      std::remove_if(selected.begin(), selected.end(),
                     [this](int p) { return p < 0 || p >= static_cast<int>(roleButtons.size()); }),
      selected.end());
  for (int p : selected) roleButtons[static_cast<size_t>(p)]->Select();
  for (const TextBinding& b : playerCountStringEvents) b.Refresh();
  // The stored selection decides whether Play can be tapped, not whatever the layout said.
  UpdatePlayButton();
  UpdateCountSteps();
  OnSpeedwordsEnabledChanged();
  OnDifficultyChanged();
}

void MainState::GoTo(const std::string& stateName) {
  if (fsm) fsm->ChangeState(stateName);
}

// Null means that no cards are offered for the edition, and SpawnRoles then leaves the screen
// without any.
const std::vector<const RoleData*>* MainState::RolesOf(Edition edition) const {
  switch (edition) {
    case Edition::Deluxe:
      return &deluxeRoles;
    case Edition::Base:
      return &baseRoles;
    case Edition::Classic:
      return &classicRoles;
    case Edition::Pellacorn:
      return nullptr;  // the edition has cards but no screen offers them
  }
  return nullptr;
}

const std::vector<RolePreset>& MainState::PresetsOf(Edition edition) const {
  switch (edition) {
    case Edition::Classic:
      return classicRolePresets;
    case Edition::Deluxe:
      return deluxeRolePresets;
    case Edition::Pellacorn:
      return pellacornRolePresets;
    case Edition::Base:
      break;
  }
  return baseRolePresets;
}

// Replaces the cards with those of the current edition. The old elements are hidden while their
// buttons can still be reached, before the list lets go of them.
void MainState::SpawnRoles() {
  for (auto& b : roleButtons)
    if (Element* e = b->button()) e->SetActive(false);
  roleButtons.clear();
  const std::vector<const RoleData*>* cards = RolesOf(UsableEdition(settings->edition));
  if (!cards) return;
  for (const RoleData* card : *cards) {
    std::unique_ptr<RoleButton> b = RoleButton::Spawn(*roleButtonTemplate, contentTransform);
    b->SetRoleData(card);
    // New cards start unselected; SetUp or SelectPresetRoles applies the selection afterwards.
    b->Deselect();
    b->onClick.Add([this](RoleButton* button) { OnRoleButtonClicked(button); });
    b->nameText()->SetActive(true);
    // The click sound is optional: it needs both a sound and a player for it.
    if (roleButtonClickSound && soundEffects)
      b->button()->onClick.Add(
          [this] { soundEffects->Play(roleButtonClickSound, roleButtonClickVolume); });
    // A card's place in this list is the position that settings->selectedRoles stores, so the
    // order of the content's roles must be kept.
    roleButtons.push_back(std::move(b));
  }
}

// Brings one position in the record into line with its card. Asking for the state it already has
// changes nothing, so a position is never added twice; new ones go at the end, which leaves the
// list unsorted.
void MainState::SetSelected(int position, bool selected) {
  std::vector<int>& s = settings->selectedRoles;
  auto it = std::find(s.begin(), s.end(), position);
  if (selected && it == s.end()) s.push_back(position);
  if (!selected && it != s.end()) s.erase(it);
}

// Selects the first preset made for exactly the current player count, so the count has to be set
// before the call. Without a match it returns early and leaves the cards, the record and the Play
// button as they were.
void MainState::SelectPresetRoles() {
  const std::vector<RolePreset>& presets = PresetsOf(UsableEdition(settings->edition));
  auto preset = std::find_if(presets.begin(), presets.end(), [this](const RolePreset& p) {
    return p.PlayerCount() == settings->playerCount;
  });
  if (preset == presets.end()) return;
  settings->selectedRoles.clear();
  for (size_t j = 0; j < roleButtons.size(); ++j) {
    RoleButton& b = *roleButtons[j];
    // Compares role pointers, not role values, so two different cards with the same role are told
    // apart.
    const bool inPreset = std::find(preset->roles.begin(), preset->roles.end(), b.GetRoleData()) !=
                          preset->roles.end();
    if (inPreset)
      b.Select();
    else
      b.Deselect();
    SetSelected(static_cast<int>(j), inPreset);
  }
  // The count's own event judged the cards before this preset was applied, so they are judged
  // again.
  UpdatePlayButton();
}

// Recounts all the cards instead of adjusting by the one tapped. The count is set last because its
// event updates the Play button and should find the new selection in place. No preset is applied
// here, as that would undo the player's choice.
void MainState::OnRoleButtonClicked(RoleButton*) {
  int count = 0;
  for (size_t i = 0; i < roleButtons.size(); ++i) {
    const bool selected = roleButtons[i]->IsSelected();
    if (selected) ++count;
    SetSelected(static_cast<int>(i), selected);
  }
  settings->SetPlayerCount(count);
}

// A game needs a Werewolf and a Seer or Fortune Teller, and from three cards up also a villager.
// Werewolf and Seer alone pass; adding a third card that is no villager fails. The number of cards
// is counted here, while numPlayers matters only when it is 0.
bool MainState::IsValidRoleSelection(int numPlayers) const {
  if (numPlayers == 0) return false;
  int selected = 0;
  bool werewolf = false, seer = false, villager = false;
  for (const auto& b : roleButtons) {
    if (!b->IsSelected() || !b->GetRoleData()) continue;
    ++selected;
    const Role r = b->GetRoleData()->role;
    werewolf |= r == Role::Werewolf;
    seer |= r == Role::Seer || r == Role::FortuneTeller;
    villager |= r == Role::MaleVillager || r == Role::FemaleVillager;
  }
  return werewolf && seer && (selected == 2 || (selected > 2 && villager));
}

// The same rule as IsValidRoleSelection, told as the first thing it lacks.
std::string MainState::MissingForPlay(int numPlayers) const {
  // An empty answer means that Play may be tapped; otherwise it is the word that the reason text
  // takes as its argument.
  if (IsValidRoleSelection(numPlayers)) return "";
  int selected = 0;
  bool werewolf = false, seer = false, villager = false, fortuneCard = false;
  for (const auto& b : roleButtons) {
    if (!b->GetRoleData()) continue;
    const Role r = b->GetRoleData()->role;
    // Noted before unselected cards are skipped: it tells whether the edition offers a Fortune
    // Teller at all, so that the reason can name that card as an alternative to the Seer.
    fortuneCard |= r == Role::FortuneTeller;
    if (!b->IsSelected()) continue;
    ++selected;
    werewolf |= r == Role::Werewolf;
    seer |= r == Role::Seer || r == Role::FortuneTeller;
    villager |= r == Role::MaleVillager || r == Role::FemaleVillager;
  }
  // The order decides which lack is told first. A Werewolf with two villagers lacks just the seer,
  // while two villagers alone lack both and are told about the werewolf.
  if (numPlayers == 0 || selected == 0) return "cards";
  if (!werewolf) return "werewolf";
  if (!seer) return fortuneCard ? "seerfortune" : "seer";
  if (!villager) return "villager";
  return "cards";
}

// The button and its reason come from the same answer, so Play is never disabled without a reason
// beside it.
void MainState::UpdatePlayButton() {
  const std::string missing = MissingForPlay(settings->playerCount);
  playButton->SetInteractable(missing.empty());
  playReasonText->SetActive(!missing.empty());
  if (!missing.empty()) playReasonText->BindText(kPlayNeedsKey, {missing});
}

// A back press that began on another screen (a held key walking back) ends here; only a new
// press on this screen acts.
void MainState::OnUpdate() {
  UpdateNarrationProgress();
  // Whether the table room is there and roles are dealt here is looked at on every update, but the
  // button is touched only when the answer changes. Before SetUp there are no settings, and the
  // answer is no.
  const bool invite = tableRoom && settings && settings->dealRoles;
  if (invitePhonesButton && invitePhonesButton->active() != invite)
    invitePhonesButton->SetActive(invite);
  // The order matters: the back step is taken only after a new press was seen, so a held key
  // leaves it untaken.
  if (!keys || !keys->WentDown(Key::Back) || !keys->TakeBackStep()) return;
  // Back first closes the open count controls; it quits the application only from the main
  // controls.
  if (playerCountControls->active())
    OnConfirmButtonClicked();
  else if (device)
    device->QuitApplication();
}

// A count below the edition's minimum jumps straight to it: with a minimum of 4, 2 becomes 4 and 4
// becomes 5. The upper end is not checked here, unlike in the add button's handler.
void MainState::OnPlayerCountButtonClicked() {
  const int n = settings->playerCount;
  const int min = PlayerCountLimits(settings->edition).min;
  settings->SetPlayerCount(n < min ? min : n + 1);
  SelectPresetRoles();
}

// The count controls and the main controls share the screen by turns; OnConfirmButtonClicked swaps
// them back.
void MainState::OnPlayerCountHoldTimeExpired() {
  playerCountControls->SetActive(true);
  mainControls->SetActive(false);
}

// Serves both subtract buttons. It stops at the edition's minimum, and otherwise sets the count
// before choosing the preset, which is looked up by that count.
void MainState::OnSubtractPlayerButtonClicked() {
  if (settings->playerCount <= PlayerCountLimits(settings->edition).min) return;
  settings->SetPlayerCount(settings->playerCount - 1);
  SelectPresetRoles();
}

void MainState::OnAddPlayerButtonClicked() {
  if (settings->playerCount >= PlayerCountLimits(settings->edition).max) return;
  settings->SetPlayerCount(settings->playerCount + 1);
  SelectPresetRoles();
}

void MainState::OnConfirmButtonClicked() {
  playerCountControls->SetActive(false);
  mainControls->SetActive(true);
}

// Passes on the next index even from the last difficulty; the range is left to the setter.
void MainState::OnDifficultyButtonClicked() {
  settings->SetDifficulty(Index(settings->difficulty) + 1);
}

void MainState::OnGameTimerButtonClicked() {
  settings->SetGameTimerEnabled(!settings->gameTimerEnabled);
}

void MainState::OnSpeedwordsButtonClicked() {
  settings->SetSpeedwordsEnabled(!settings->SpeedwordsEnabled());
}

// During a count step this runs before the matching preset is applied, so its verdict on Play is
// provisional. It stands when the cards themselves were tapped or when no preset fits.
void MainState::OnPlayerCountChanged() {
  for (const TextBinding& b : playerCountStringEvents) b.Refresh();
  UpdatePlayButton();
  UpdateCountSteps();
}

// At a limit the matching button is disabled. The limits belong to the edition, so a change of
// edition needs this call as well as a change of count.
void MainState::UpdateCountSteps() {
  const auto limits = PlayerCountLimits(settings->edition);
  playerCountSubtractButton->SetInteractable(settings->playerCount > limits.min);
  playerCountAddButton->SetInteractable(settings->playerCount < limits.max);
}

// The new cards must be in place before a preset can select among them. The Play button is judged
// once more below because SelectPresetRoles skips that when it finds no preset.
void MainState::OnEditionChanged() {
  SpawnRoles();
  SelectPresetRoles();
  OnSpeedwordsEnabledChanged();
  // The count event came before the cards were rebuilt; judge the new cards.
  UpdatePlayButton();
  UpdateCountSteps();
}

void MainState::OnDifficultyChanged() {
  difficultyStringEvent.Refresh();
  // The colours and the caption use the difficulty that can be played, which may differ from the
  // stored one that the button text takes.
  const Difficulty difficulty = UsableDifficulty(settings->difficulty);
  const Color color = DifficultyColor(difficulty);
  playButton->SetColor(color);
  difficultyMark->SetColor(color);
  playDifficultyText->BindText(kDifficultyCaptionKey,
                               {std::to_string(static_cast<int>(difficulty))});
}

void MainState::OnGameTimerEnabledChanged() {
  const bool on = settings->gameTimerEnabled;
  gameTimerButton->SetSprite(gameTimerButtonSprites[on ? 1 : 0]);
  gameTimerButton->SetColor({1, 1, 1, on ? 1.0f : ALPHA});
  // The caption says "no timer" when it is off.
  gameTimerStringEvent.Refresh();
}

// Only the alpha is replaced, so the image keeps its tint. The button is shown in Deluxe alone,
// which is why OnEditionChanged calls this too.
void MainState::OnSpeedwordsEnabledChanged() {
  Color c = speedwordsButtonImage->color();
  c.a = settings->SpeedwordsEnabled() ? 1.0f : ALPHA;
  speedwordsButtonImage->SetColor(c);
  playStringEvent.Refresh();
  gameTimerStringEvent.Refresh();
  speedwordsButton->SetActive(settings->edition == Edition::Deluxe);
}

void MainState::OnPlayButtonClicked() {
  // The Mayor needs something to choose from: with no usable word of this difficulty in the
  // enabled lists (all played, all excluded by the proper-noun rule, or no list at all) the game
  // would stop at the Mayor's turn, so it does not start.
  records_->session.Initialize(*settings, *records_);
  // The list is chosen by the session's difficulty, as Initialize has just set it, and not by the
  // settings' one. LoadGame fills the session again later, so this first filling serves as the
  // test.
  if (records_->session.wordLists[static_cast<size_t>(Index(records_->session.difficulty))]
          .empty()) {
    if (messagePanel) messagePanel->ShowNotice(kNoWordsKey);
    return;
  }
  // A game dealt on this phone first asks who is at the table; its Deal comes back to
  // StartDealtGame.
  if (settings->dealRoles) {
    GoTo("PlayersState");
    return;
  }
  // Forgets a Mayor picked for an earlier dealt game, so that the choice does not carry over into
  // this start.
  pickedMayor_.reset();
  StartAfterVolumeCheck();
}

// Continues where OnPlayButtonClicked left off for the players screen. No value means that nobody
// was picked as Mayor.
void MainState::StartDealtGame(std::optional<int> pickedMayor) {
  pickedMayor_ = pickedMayor;
  StartAfterVolumeCheck();
}

void MainState::StartAfterVolumeCheck() {
  // Cleared at each start, so having played once without narration does not silence the next game.
  withoutNarration_ = false;
  // Asks only at a volume of exactly zero; the quietest audible setting goes straight on.
  if (NativeAudioManager::GetSystemVolume(device) != 0.0f) {
    StartWhenNarrationReady();
    return;
  }
  if (!messagePanel) {
    StartWhenNarrationReady();
    return;
  }
  // The start waits in the confirm handler: nothing further happens until the notice is answered.
  messagePanel->Show(
      "VolumeNotification",
      [this] {
        messagePanel->Hide();
        StartWhenNarrationReady();
      },
      nullptr, true, false);
}

void MainState::StartWhenNarrationReady() {
  const std::string& voice = settings->narratorVoice;
  // An empty name means that no device voice was chosen, so nothing can be missing.
  const bool voiceMissing = !voice.empty() && !NarrationPlayer::HasVoice(speech, voice);
  if (voiceMissing && !records_->session.narratorVoiceMissingShown) {
    // Set before the panel is shown, because the confirm handler calls this method again and must
    // get past this branch. It also limits the notice to one showing for as long as the session
    // keeps the flag.
    records_->session.narratorVoiceMissingShown = true;
    messagePanel->Show(
        kVoiceMissingKey, {voice},
        [this] {
          messagePanel->Hide();
          StartWhenNarrationReady();
        },
        nullptr, true, false);
    return;
  }
  // Waits only for a pack that will be heard; with a working device voice or with narration off
  // the game loads at once.
  if (PackSpeaks() && localization && localization->ClipsProgress() < 1) {
    // A pack that did not arrive is asked for again; the panel offers to play without it.
    if (localization->ClipsFailure() != Localization::Failure::None) localization->RetryClips();
    // The wait runs on the routine owner when there is one and otherwise on this screen, the same
    // choice as in StartLoadGame.
    if (routineOwner)
      routineOwner->StartRoutine(WaitForNarration());
    else
      StartRoutine(WaitForNarration());
    return;
  }
  StartLoadGame();
}

// The pack's progress in the message panel until it is there, or why it did not arrive; its
// other button plays at once, without narration.
Routine MainState::WaitForNarration() {
  // The flag lives in the routine's own frame, which persists between frames of the game, so the
  // cancel handler can set it by reference while the loop is suspended.
  bool skip = false;
  messagePanel->Show(
      kNarrationLoadingKey, {"0"}, nullptr, [&skip] { skip = true; }, false, true);
  messagePanel->cancelButton->BindText("button_play_without_narration", {});
  // Matches the "0" already on the panel, so the text is not bound again until the status moves.
  int shown = 0;
  // A failure does not end the wait: its reason is shown, and the loop goes on until the pack
  // arrives or the player skips it.
  while (!skip && localization->ClipsProgress() < 1) {
    const int status = PackStatus();
    if (status != shown) {
      shown = status;
      BindPackStatus(messagePanel->message, status, kNarrationLoadingKey);
    }
    // The pack's progress and failure come from the network, each with a frame of its own.
    co_await NextFrameIn{kNoFrameDue};
  }
  messagePanel->Hide();
  // The message panel is shared, so its button gets its usual label back before anyone else shows
  // it.
  messagePanel->cancelButton->BindText("button_cancel", {});
  // True only when the player chose to go on without the pack; LoadGame reads it.
  withoutNarration_ = skip;
  StartLoadGame();
}

// Run by the menu root: popping this screen stops the screen's own routines.
void MainState::StartLoadGame() {
  if (routineOwner)
    routineOwner->StartRoutine(LoadGame());
  else
    StartRoutine(LoadGame());
}

// Fills the session and then loads the Game scene. Initialize has to come before the overrides and
// the roles, since they adjust and extend what it sets up, and the roles have to be complete
// before the cards are dealt.
Routine MainState::LoadGame() {
  loadingPanel->SetActive(true);
  // From here on this screen is no longer the current one; the routine goes on because
  // StartLoadGame gave it to the owner.
  if (fsm) fsm->PopState(false);
  settings->Save(records_->prefs);
  records_->session.Initialize(*settings, *records_);
  // Changes the session and not the settings, so the player's stored wish for narration stays as
  // it is.
  if (withoutNarration_) records_->session.narrationEnabled = false;
  // A voice that the device lacks is dropped for this game only; the settings keep its name in
  // case it returns.
  if (!NarrationPlayer::HasVoice(speech, records_->session.narratorVoice))
    records_->session.narratorVoice.clear();
  // The Mayor is not among the cards on the screen, so the edition's own Mayor record is added
  // first.
  records_->session.AddRole(mayorRoleData[static_cast<size_t>(Index(settings->edition))]);
  // Goes through the cards in screen order, so the order in which they were tapped has no effect
  // on the session.
  for (const auto& b : roleButtons)
    if (b->IsSelected()) records_->session.AddRole(b->GetRoleData());
  // Two players hold a Werewolf and a Seer or Fortune Teller, which leaves no villager. The
  // edition's first villager card is added though it is not selected, making three roles beside
  // the Mayor; the break keeps it to one.
  if (settings->playerCount == 2) {
    for (const auto& b : roleButtons) {
      const RoleData* r = b->GetRoleData();
      if (r && (r->role == Role::MaleVillager || r->role == Role::FemaleVillager)) {
        records_->session.AddRole(r);
        break;
      }
    }
  }
  // Dealing on this phone: the names from the players screen and its Mayor, or one at random
  // (the game's pass-the-phone round shows each player their card).
  if (settings->dealRoles) {
    Localization* strings = localization;
    records_->session.DealCards(
        TableNames(settings->playerNames, settings->playerCount,
                   [strings](int seat) {
                     // Stands in for a seat without a name: the localized text with the seat's
                     // number or, with no localization, the bare number, such as "3".
                     const std::string number = std::to_string(seat);
                     return strings ? strings->GetString("deal_player_name", {number}) : number;
                   }),
        pickedMayor_);
    // The phones in the table room are told of the deal only if players have joined and the cards
    // were really dealt.
    if (tableRoom && tableRoom->HasPlayers() && records_->session.deal.IsDealt()) {
      TableMoment dealt;
      dealt.phase = TableMoment::Phase::Deal;
      tableRoom->Show(records_->session.deal, dealt);
    }
  }
  // Keeps the loading panel up for half a second before the scene load begins.
  co_await WaitSeconds{0.5f};
  std::shared_ptr<SceneLoad> load = engine().LoadSceneAsync("Game");
  // The condition holds its own share of the load, so the load stays alive for as long as it is
  // being checked.
  co_await WaitUntil{[load] { return load->isDone; }};
}

}  // namespace hg
