// The scene "Join": a player's own phone at the table, built from content/layouts/join.json over
// the context's player side of the room.
#include "app/App.h"
#include "app/AppContext.h"
#include "frame/UiDocument.h"
#include "table/PlayerPhone.h"

namespace hg {

void BuildJoinScene(Engine& engine, AppContext& context) {
  Object* object = engine.CreateObject("TablePhone");
  auto* document = object->AddComponent<UiDocument>();
  Element* ui = document->Load(*context.services.files, "join");
  if (ui) {
    auto* phone = object->AddComponent<PlayerPhone>();
    phone->Bind(ui);
    phone->player = context.tablePhone();
    phone->code = context.joinCode;
  }
  engine.Instantiate(object);
}

}  // namespace hg
