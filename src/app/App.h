// The app's scenes: "Bootstrapper" (the app-wide components; it loads "Main", or "Join" when the
// app was opened by a table's join link), "Main" (the menu), "Game" and "Join" (a player's own
// phone at the table). A backend registers them through RegisterScenes (app/AppContext.h) and
// starts at "Bootstrapper".
#pragma once

namespace hg {

class AppContext;
class Engine;

// The scene factories.
void BuildBootstrapperScene(Engine& engine, AppContext& context);
void BuildMenuScene(Engine& engine, AppContext& context);
void BuildJoinScene(Engine& engine, AppContext& context);

}  // namespace hg
