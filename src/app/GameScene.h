// The game scene "Game": its factory builds the root (Game with its state machine), the game
// clock, the game screen from content/layouts/game.json and every state of the night and the day,
// and wires them as the scene configuration would (the sound-effect player is the app's, kept
// from the bootstrap scene).
#pragma once

namespace hg {

class AppContext;
class Engine;

// Registers the factory of "Game" on `engine`. Opened without the bootstrap scene, the scene only
// asks for "Bootstrapper" (which must be registered by the app) and builds nothing else.
void RegisterGameScene(Engine& engine, AppContext& context);
void BuildGameScene(Engine& engine, AppContext& context);

}  // namespace hg
