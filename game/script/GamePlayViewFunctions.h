#pragma once

namespace luakit {
class State;
}

// The game-play script functions around a location: dialogs, bubbles and
// messages, widgets from layouts, world, scene and nook switches, game
// modes, view measures, saving and leaving. Each forwards to the game-play
// module, which owns the state.
namespace GamePlayViewFunctions {

void RegisterAll(luakit::State& state);

}  // namespace GamePlayViewFunctions
