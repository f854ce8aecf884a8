// The app's scenes: "Bootstrapper" (the app-wide components; it loads "Main"), "Main" (the menu)
// and "Game". A backend registers them and starts at "Bootstrapper".
#pragma once

namespace hg {

class Engine;

void RegisterScenes(Engine& engine);
// The scene factories.
void BuildBootstrapperScene(Engine& engine);
void BuildMenuScene(Engine& engine);

}  // namespace hg
