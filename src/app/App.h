// The app's scenes: "Bootstrapper" (the app-wide components; it loads "Main"), "Main" (the menu)
// and "Game". A backend registers them through RegisterScenes (app/AppContext.h) and starts at
// "Bootstrapper".
#pragma once

namespace hg {

class AppContext;
class Engine;

// The scene factories.
void BuildBootstrapperScene(Engine& engine, AppContext& context);
void BuildMenuScene(Engine& engine, AppContext& context);

}  // namespace hg
