// The table's players before a game dealt on this phone: one name field per player (the names
// remembered from earlier games; "Player 3" shows where none is given) and who is also the Mayor,
// picked by a tap on a player or left to chance. Deal hands the pick to the main screen, which
// starts the game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presentation/CheckmarkButton.h"
#include "settings/SettingsState.h"

namespace hg {

class PlayersState : public SettingsState {
 public:
  Element* playerRows = nullptr;         // one row per player, made from the template
  Element* playerRowTemplate = nullptr;  // a name field and the player's Mayor checkmark
  CheckmarkButton randomMayorButton;
  // Starts the dealt game with the picked Mayor's seat, or none for one at random (the menu
  // scene binds it to the main screen's start).
  std::function<void(std::optional<int> pickedMayor)> onDeal;

  static PlayersState* Create(Engine& engine, Element* ui, Settings& settings);

  void OnEnableState() override;
  void OnBackButtonClicked() override { GoTo("MainState"); }
  void OnPlayerNameEdited(int seat, const std::string& value);
  // A tap on a player's checkmark makes them the Mayor; a second tap leaves it to chance again.
  void OnMayorButtonClicked(int seat);
  void OnRandomMayorButtonClicked();
  void OnDealButtonClicked();
  std::optional<int> PickedMayor() const;

 private:
  struct Row {
    Element* name = nullptr;
    CheckmarkButton mayor;
  };
  // One row per player of the current count, each showing its remembered name.
  void BuildRows();
  void ShowMayor();
  std::vector<Row> rows_;
  int picked_ = -1;  // the seat picked as the Mayor; kept while the count allows it
};

}  // namespace hg
