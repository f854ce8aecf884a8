// The players screen of a dealt game.
#include "setup/PlayersState.h"

#include "presentation/LayoutBinding.h"

namespace hg {

// Lists the players by seat and lets one of them, or chance, be the Mayor. Each show rebuilds the
// rows from the settings; edits in a name field go straight back there by seat. The pick lives
// only in picked_, where -1 means chance, and ShowMayor redraws the checkmarks from it after each
// change. Deal passes the pick on through onDeal.
PlayersState* PlayersState::Create(Engine& engine, Element* ui, Settings& settings) {
  auto* s = CreateComponentObject<PlayersState>(engine, "PlayersState");
  s->settings = &settings;
  Element* panel = s->panel = Child(ui, "playersPanel");
  s->backButton = Child(panel, "backButton");
  s->mainButton = Child(panel, "mainButton");
  s->playerRows = Child(panel, "playerRows");
  s->playerRowTemplate = Child(panel, "playerRowTemplate");
  s->randomMayorButton = MenuCheckmark(Child(panel, "randomMayorButton"));
  BindClick(panel, "randomMayorButton", [s] { s->OnRandomMayorButtonClicked(); });
  BindClick(panel, "dealButton", [s] { s->OnDealButtonClicked(); });
  return s;
}

void PlayersState::OnEnableState() {
  SettingsState::OnEnableState();
  BuildRows();
}

void PlayersState::BuildRows() {
  // Rows hold raw element pointers, so they are dropped before their elements are destroyed.
  rows_.clear();
  playerRows->DestroyChildren();
  const int count = settings->playerCount;
  // A pick beyond the new count falls back to chance: with seat 5 picked and five players left, 5
  // >= 5 gives -1.
  if (picked_ >= count) picked_ = -1;
  for (int seat = 0; seat < count; ++seat) {
    Element* row = playerRows->tree()->Instantiate(*playerRowTemplate, playerRows);
    Row r;
    r.name = Child(row, "nameInput");
    Element* mayor = Child(row, "mayorButton");
    r.mayor = MenuCheckmark(mayor);
    r.name->BindText("deal_player_name", {std::to_string(seat + 1)});
    const std::vector<std::string>& names = settings->playerNames;
    // The stored list may be shorter than the count; seats past its end start empty.
    r.name->SetValue(static_cast<size_t>(seat) < names.size() ? names[static_cast<size_t>(seat)]
                                                              : std::string());
    // Added after SetValue, so filling the field cannot write back to the settings.
    r.name->onValueChanged.Add([this, seat](const std::string& v) { OnPlayerNameEdited(seat, v); });
    mayor->onClick.Add([this, seat] { OnMayorButtonClicked(seat); });
    rows_.push_back(r);
  }
  ShowMayor();
}

void PlayersState::ShowMayor() {
  for (size_t seat = 0; seat < rows_.size(); ++seat)
    rows_[seat].mayor.SetCheckmarkState(static_cast<int>(seat) == picked_);
  randomMayorButton.SetCheckmarkState(picked_ < 0);
}

void PlayersState::OnPlayerNameEdited(int seat, const std::string& value) {
  settings->SetPlayerName(seat, value);
}

void PlayersState::OnMayorButtonClicked(int seat) {
  picked_ = picked_ == seat ? -1 : seat;
  ShowMayor();
}

void PlayersState::OnRandomMayorButtonClicked() {
  picked_ = -1;
  ShowMayor();
}

std::optional<int> PlayersState::PickedMayor() const {
  // Seat 0 is a real pick, so the test is >= 0.
  return picked_ >= 0 ? std::optional<int>(picked_) : std::nullopt;
}

void PlayersState::OnDealButtonClicked() {
  if (onDeal) onDeal(PickedMayor());
}

}  // namespace hg
