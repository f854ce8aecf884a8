// The Mayor's turn and the candidate word buttons.
#include "night/MayorState.h"

#include "model/GameClock.h"
#include "model/GameTrace.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/NarrationKeys.h"
#include "platform/Log.h"
#include "presentation/DifficultyColors.h"
#include "presentation/LayoutBinding.h"
#include "room/RoomHost.h"

namespace hg {

// ---- MagicWordButton ----

MagicWordButton::MagicWordButton(const Element& buttonTemplate, Element* container)
    : tree_(container->tree()) {
  Element* copy = tree_->Instantiate(buttonTemplate, container);
  // The id is kept instead of the pointer, so every access looks the element up again and has to
  // handle null.
  id_ = copy->id();
  // The handler captures this wrapper, which is why the destructor removes the copy and the class
  // cannot be copied.
  copy->onClick.Add([this] { OnClick(); });
}

MagicWordButton::~MagicWordButton() {
  if (Element* e = button()) e->Destroy();
}

Element* MagicWordButton::textLabel() const {
  Element* e = button();
  return e ? Child(e, "textLabel") : nullptr;
}

// The label's current text is the payload, so listeners receive the word as it is displayed.
void MagicWordButton::OnClick() {
  onClick.Raise(Text());
}

std::string MagicWordButton::Text() const {
  Element* label = textLabel();
  return label ? label->text() : std::string();
}

void MagicWordButton::SetText(const std::string& text) {
  if (Element* label = textLabel()) label->SetText(text);
}

void MagicWordButton::SetTextColor(const Color& color) {
  if (Element* label = textLabel()) label->SetColor(color);
}

// ---- MayorState ----

MayorState::MayorState(const GameStateDeps& deps)
    : GameState(deps),
      magicWordButtonTemplate(Child(deps.layout, "magicWordButtonTemplate")),
      magicWordChoicesPanel(Child(deps.layout, "magicWordChoicesPanel")) {}

void MayorState::OnFirstFrame() {
  // Set before the script starts, because Word and Close take their portrait and the phones' turn
  // from it.
  currentRole = session->mayorRole;
  StartRoutine(Mayor());
}

Routine MayorState::Mayor() {
  // Done by hand instead of through Wake: the small portrait and its caption stay up while the
  // cards are tapped, where Wake would remove its large portrait after the narration.
  gamePanel->ShowSmallPortrait(session->mayorRole);
  gamePanel->ShowSmallPortraitText("mayor_wake", 100);
  co_await Play("mayor_wake");
  ShowOnPhones(true, Sight::Nothing);
  // With the roles dealt on this phone the app knows the Mayor's card: nothing to tap.
  if (const RoleData* dealt = session->DealtMayorCard()) {
    // Fills the same two fields that a tap on a card would, so the rest of the turn does not
    // depend on how the card became known.
    tappedRole = dealt;
    session->mayorsSecretRole = dealt;
  } else {
    co_await TapRole("mayor_roledelay", roleDelayTime);
  }
  gamePanel->HideSmallPortrait();
  gamePanel->HideSmallPortraitText();
  // Needs the Mayor's secret role, so it comes after the deal or the tap has set it.
  session->SetMagicWordChoices();
  if (GameTrace* trace = TraceOf(session)) trace->OnCandidates(session->magicWordChoices);
  // With a single candidate there is nothing to choose, and the word is taken without narration or
  // buttons.
  if (!AutoSelectMagicWord()) co_await WordPick();
  // Only pause and stop are switched on, and not before the word is settled.
  gamePanel->SetActiveButtons(true, true, false, false, false, false);
  co_await Word("mayor_word");
  co_await RandomWordNote();
  co_await Close("mayor_close");
  EndTurn();
}

Routine MayorState::WordPick() {
  gamePanel->ShowTopCenterText("mayor_tapword", 100);
  co_await Play("mayor_tapword");
  SpawnMagicWordButtons();
  // With phones at the table the candidates are on the Mayor's phone only, and its pick counts.
  const bool onPhones = PhonesJoined();
  if (onPhones) {
    TableMoment moment;
    moment.phase = TableMoment::Phase::Night;
    moment.awake = true;
    moment.turn = Role::Mayor;
    moment.sight = Sight::Choice;
    for (const auto& words : session->magicWordChoices)
      moment.choices.insert(moment.choices.end(), words.begin(), words.end());
    ShowOnPhones(moment);
  } else {
    magicWordChoicesPanel->SetActive(true);
  }
  bool delayed = false;
  float delayTimer = wordDelayTime;
  RoutineHandle reminder;
  while (!pickedWord_) {
    // A pick on a phone comes from the network, which wakes the loop.
    co_await NextFrameIn{delayed ? kNoFrameDue : GameDue(clock, delayTimer)};
    // This check stands before the test of delayed, so that picks from a phone are still collected
    // after the reminder has started. An empty string means no pick yet.
    if (onPhones) {
      std::string word = room->TakePick();
      if (!word.empty()) pickedWord_ = std::move(word);
    }
    if (delayed) continue;
    delayTimer -= GameDeltaTime(clock);
    if (delayTimer <= 0) {
      delayed = true;
      reminder = StartRoutine(game().PlayAudio("mayor_worddelay"));
    }
  }
  // Both ways of picking only fill pickedWord_; the word enters the session here, once, after the
  // loop.
  TakeMagicWord(*pickedWord_);
  game().StopAudio();
  StopRoutine(reminder);
  magicWordChoicesPanel->SetActive(false);
  gamePanel->HideTopCenterText();
}

Routine MayorState::RandomWordNote() {
  Random& random = *game().random;
  // The setting works as a percentage: at 30, draws from 0 to 29 go on to a note and 30 or more
  // leave; at 0 no note is heard.
  if (random.Range(0, 100) >= session->randomWordNotes) co_return;
  const std::string key = WordNoteKey(random.Range(1, kWordNoteCount + 1));
  gamePanel->ShowMiddleCenterText(key, 100);
  co_await Play(key);
  gamePanel->HideMiddleCenterText();
}

void MayorState::OnRoleButtonClicked(RoleButton* roleButton) {
  tappedRole = roleButton->GetRoleData();
  // TapRole waits on tappedRole alone, but the draw of candidates needs the session to know the
  // card too.
  session->mayorsSecretRole = roleButton->GetRoleData();
}

void MayorState::SpawnMagicWordButtons() {
  for (Difficulty d : kDifficulties) SpawnMagicWordButtons(d);
}

void MayorState::SpawnMagicWordButtons(Difficulty difficulty) {
  // A difficulty without candidates adds no buttons. The buttons follow the order of
  // kDifficulties, then the order of the words in each list.
  for (const std::string& word : session->magicWordChoices[Index(difficulty)]) {
    auto button =
        std::make_unique<MagicWordButton>(*magicWordButtonTemplate, magicWordChoicesPanel);
    button->SetText(word);
    // With colour coding off the label keeps the template's colour, so the button does not give
    // the difficulty away.
    if (session->colorCodeWordsEnabled) button->SetTextColor(GetDifficultyColor(difficulty));
    button->onClick.Add([this](const std::string& w) { OnMagicWordButtonClicked(w); });
    magicWordButtons.push_back(std::move(button));
  }
}

void MayorState::OnMagicWordButtonClicked(const std::string& magicWord) {
  pickedWord_ = magicWord;
}

void MayorState::TakeMagicWord(const std::string& word) {
  session->SetMagicWord(word);
  // The panel gets the word as the session stored it, not the argument, so both hold the same
  // text.
  gamePanel->SetMagicWord(*session->magicWord);
}

Color MayorState::GetDifficultyColor(Difficulty difficulty) const {
  return DifficultyColor(difficulty);
}

// Counts across all difficulties: list sizes 0, 1, 0 give a total of 1 and that word is taken,
// while 1, 1, 0 give 2 and the Mayor has to pick. The return value tells the caller whether the
// word is already set.
bool MayorState::AutoSelectMagicWord() {
  size_t total = 0;
  for (const auto& words : session->magicWordChoices) total += words.size();
  if (total != 1) return false;
  for (const auto& words : session->magicWordChoices) {
    if (words.size() == 1) {
      TakeMagicWord(words.front());
      return true;
    }
  }
  return false;
}

}  // namespace hg
