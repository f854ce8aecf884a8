// A player's own phone at the table.
#include "table/PlayerPhone.h"

#include "presentation/LayoutBinding.h"

namespace hg {
namespace {

// The close codes a player may meet, in words of their own; the server's reason otherwise.
const char* ClosedKey(int code) {
  // ShowStatus passes the server's reason as an argument with whichever key comes back, so the
  // default text can carry it for a code not listed here.
  switch (code) {
    case 4403:
      return "phone_removed";
    case 4404:
      return "phone_no_room";
    case 4410:
    case 4411:
      return "phone_room_ended";
    case 4409:
      return "phone_elsewhere";
    case 4412:
      return "phone_room_full";
    default:
      return "phone_closed";
  }
}

// The separator goes before every item but the first, so an empty list gives "" and a single item
// comes back unchanged; "c", "_", "t" with a space between give "c _ t".
std::string Joined(const std::vector<std::string>& items, const std::string& between) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? between : "") + items[i];
  return text;
}

}  // namespace

// Only the letters A to Z are changed, by arithmetic on the character, so the key does not depend
// on the C locale and other bytes pass through as they are.
std::string RoleNameKey(Role role) {
  std::string key = std::string("role_") + RoleName(role);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// The drawing methods test each of these pointers before using it, so a new element needs the same
// test. The handlers bound below capture `this`, so the component must outlive the buttons that
// call them.
void PlayerPhone::Bind(Element* root) {
  nameText = Child(root, "phoneName");
  statusText = Child(root, "phoneStatus");
  codePanel = Child(root, "codePanel");
  codeInput = Child(root, "codeInput");
  pickPanel = Child(root, "pickPanel");
  pickList = Child(root, "pickList");
  pickButtonTemplate = Child(root, "pickButtonTemplate");
  namePanel = Child(root, "namePanel");
  nameInput = Child(root, "nameInput");
  waitPanel = Child(root, "waitPanel");
  cardPanel = Child(root, "cardPanel");
  holdCardButton = Child(root, "holdCardButton");
  cardRoleText = Child(root, "cardRoleText");
  cardMayorText = Child(root, "cardMayorText");
  neutralPanel = Child(root, "neutralPanel");
  awakePanel = Child(root, "awakePanel");
  awakeTitle = Child(root, "awakeTitle");
  awakeWord = Child(root, "awakeWord");
  awakeFellows = Child(root, "awakeFellows");
  choiceList = Child(root, "choiceList");
  choiceButtonTemplate = Child(root, "choiceButtonTemplate");
  dayPanel = Child(root, "dayPanel");
  dayTimer = Child(root, "dayTimer");
  endPanel = Child(root, "endPanel");
  BindClick(root, "codeButton", [this] { OnJoinButtonClicked(); });
  BindClick(root, "nameButton", [this] { OnAddNameButtonClicked(); });
  if (holdCardButton) {
    // The press only sets the flag; OnUpdate sees that it differs from heldDrawn_ and redraws the
    // card.
    holdCardButton->onPress.Add([this] { held_ = true; });
    // The look is reported on release, and only if the press began here and the card is still the
    // current screen: a view that changed during the hold reports nothing. The flag is cleared
    // last because the test needs it, and in every case, so the card cannot stay open.
    holdCardButton->onRelease.Add([this] {
      if (held_ && player && player->view().screen == SeatScreen::Card) player->Looked();
      held_ = false;
    });
  }
}

// If Join refuses the link's code, the code is put into the input, where the player can correct it
// and try again. The first drawing is made here because OnUpdate does nothing without a player.
void PlayerPhone::OnFirstFrame() {
  if (player && !player->Join(code) && codeInput) codeInput->SetValue(code);
  Redraw();
}

// Polls instead of subscribing: a new revision means the room's data changed. The hold is local to
// this phone and not part of the revision, so it is compared separately.
void PlayerPhone::OnUpdate() {
  if (!player) return;
  if (player->revision() != drawn_ || held_ != heldDrawn_) Redraw();
}

void PlayerPhone::OnJoinButtonClicked() {
  if (player && codeInput) player->Join(codeInput->value());
}

void PlayerPhone::OnAddNameButtonClicked() {
  if (player && nameInput && !nameInput->value().empty()) player->ClaimName(nameInput->value());
}

// Draws from nothing each time: all screens are hidden, then at most one is shown. Recording the
// revision and the hold first is what keeps OnUpdate from redrawing on every frame.
void PlayerPhone::Redraw() {
  drawn_ = player ? player->revision() : -1;
  heldDrawn_ = held_;
  for (Element* panel :
       {codePanel, pickPanel, waitPanel, cardPanel, neutralPanel, awakePanel, dayPanel, endPanel})
    if (panel) panel->SetActive(false);
  ShowStatus();
  if (!player || player->status() != RoomPlayer::Status::Joined) {
    if (codePanel && (!player || player->status() != RoomPlayer::Status::Joining))
      codePanel->SetActive(true);
    return;
  }
  // A negative index means this phone has not picked a player yet, so it gets the list to pick
  // from; otherwise the index must be a position in table.names.
  const int me = player->player();
  const RoomTable& table = player->table();
  if (nameText) {
    nameText->SetActive(me >= 0);
    if (me >= 0) nameText->SetText(table.names[static_cast<size_t>(me)]);
  }
  if (me < 0) {
    ShowTable();
    return;
  }
  ShowView();
}

void PlayerPhone::ShowStatus() {
  if (!statusText) return;
  // No player counts as Idle and ends in the last branch, which hides the line. The branches for
  // Closed and Joined can therefore use the player without testing it.
  const RoomPlayer::Status status = player ? player->status() : RoomPlayer::Status::Idle;
  if (status == RoomPlayer::Status::Joining) {
    statusText->BindText("phone_joining");
  } else if (status == RoomPlayer::Status::Closed) {
    statusText->BindText(ClosedKey(player->closeCode()), {player->closeReason()});
  } else if (status == RoomPlayer::Status::Joined && !player->hostOnline()) {
    statusText->BindText("phone_host_away");
  } else {
    statusText->SetActive(false);
    return;
  }
  statusText->SetActive(true);
}

void PlayerPhone::ShowTable() {
  if (!pickPanel || !pickList || !pickButtonTemplate) return;
  pickPanel->SetActive(true);
  const RoomTable& table = player->table();
  if (namePanel) namePanel->SetActive(table.newNames);
  // A fingerprint of the list: Ann free and Bo taken give "Ann\nBo*\n". While it is unchanged the
  // buttons are kept, so unrelated revisions do not replace one as it is being pressed. The name
  // panel is set before this check because newNames is not part of the fingerprint.
  std::string shown;
  for (size_t i = 0; i < table.names.size(); ++i)
    shown += table.names[i] + (table.holders[i] ? "*" : "") + "\n";
  if (shown == tableShown_) return;
  tableShown_ = shown;
  for (Element* b : pickButtons_) b->Destroy();
  pickButtons_.clear();
  for (size_t i = 0; i < table.names.size(); ++i) {
    Element* button = pickList->tree()->Instantiate(*pickButtonTemplate, pickList);
    if (Element* label = Child(button, "pickName")) label->SetText(table.names[i]);
    // A holder of 0 means nobody has the seat; a taken one stays visible but cannot be pressed.
    button->SetInteractable(table.holders[i] == 0);
    const int index = static_cast<int>(i);
    button->onClick.Add([this, index] { player->Claim(index); });
    pickButtons_.push_back(button);
  }
}

void PlayerPhone::ShowView() {
  const SeatView& view = player->view();
  // Choice buttons go as soon as the view stops being a choice, whichever screen follows.
  if (view.screen != SeatScreen::Awake || view.sight != Sight::Choice) ShowChoices({});
  switch (view.screen) {
    case SeatScreen::Waiting:
      if (waitPanel) waitPanel->SetActive(true);
      break;
    case SeatScreen::Card:
      if (!cardPanel) break;
      cardPanel->SetActive(true);
      // The card is on screen only while it is held.
      if (cardRoleText) {
        cardRoleText->SetActive(held_);
        if (held_) cardRoleText->BindText(RoleNameKey(view.role));
      }
      if (cardMayorText) cardMayorText->SetActive(held_ && view.mayor);
      break;
    case SeatScreen::Neutral:
      if (neutralPanel) neutralPanel->SetActive(true);
      break;
    case SeatScreen::Awake: {
      if (!awakePanel) break;
      awakePanel->SetActive(true);
      if (awakeTitle) awakeTitle->BindText("phone_awake", {});
      if (awakeWord) {
        // For Letters the word is built from tiles, an empty one standing for a letter not shown:
        // "c", "", "t" become "c _ t". Other sights show the word as sent, and an empty result
        // hides the element.
        std::string shown = view.word;
        if (view.sight == Sight::Letters) {
          std::vector<std::string> tiles;
          for (const std::string& letter : view.letters)
            tiles.push_back(letter.empty() ? "_" : letter);
          shown = Joined(tiles, " ");
        }
        awakeWord->SetActive(!shown.empty());
        awakeWord->SetText(shown);
      }
      if (awakeFellows) {
        awakeFellows->SetActive(!view.fellows.empty());
        if (!view.fellows.empty())
          awakeFellows->BindText("phone_fellows", {Joined(view.fellows, ", ")});
      }
      if (view.sight == Sight::Choice && awakeTitle)
        awakeTitle->BindText(view.turn == Role::Werewolf ? "phone_pick_letter" : "phone_pick_word");
      ShowChoices(view.sight == Sight::Choice ? view.choices : std::vector<std::string>{});
      break;
    }
    case SeatScreen::Day:
      if (!dayPanel || !dayTimer) break;
      dayPanel->SetActive(true);
      // Seconds are padded to two digits and minutes are not: 125 gives "2:05".
      dayTimer->SetText(std::to_string(view.secondsLeft / 60) + ":" +
                        (view.secondsLeft % 60 < 10 ? "0" : "") +
                        std::to_string(view.secondsLeft % 60));
      break;
    case SeatScreen::End:
      if (endPanel) endPanel->SetActive(true);
      break;
  }
}

// Redraw comes here on each revision, so an equal list, in the same order, keeps its buttons.
void PlayerPhone::ShowChoices(const std::vector<std::string>& choices) {
  if (choices == choicesShown_ || !choiceList || !choiceButtonTemplate) return;
  choicesShown_ = choices;
  for (Element* b : choiceButtons_) b->Destroy();
  choiceButtons_.clear();
  for (const std::string& word : choices) {
    Element* button = choiceList->tree()->Instantiate(*choiceButtonTemplate, choiceList);
    if (Element* label = Child(button, "choiceText")) label->SetText(word);
    // The word is captured by copy, since the list it came from may be gone by the time of the
    // click.
    button->onClick.Add([this, word] { player->Pick(word); });
    choiceButtons_.push_back(button);
  }
}

}  // namespace hg
