#pragma once

namespace luakit {
class State;
}

// The script functions that play and stop sounds and lightning, and the few
// game-play functions around them: the steps sound, the game logic's clock
// and the event log. Each forwards to the sound manager, the lightning
// manager or the game-play module.
namespace SoundScriptFunctions {

// Ambient sounds, effects, tracks and lightning: every script system that
// makes sound registers these under the same names.
void RegisterShared(luakit::State& state);
// Music, the steps sound, the clock and the event log: game play only.
void RegisterGamePlay(luakit::State& state);

}  // namespace SoundScriptFunctions
