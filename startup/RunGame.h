#pragma once

// Starts SDL's video, writes the system report, seeds the random generator
// and runs the registered game object (New, state 1, main loop, Delete)
// under the crash guard. A crash or an escaping C++ exception is logged and
// then left to end the process. False when the game could not start: the
// display named in the environment does not answer, which the player is told
// once and the log says alike.
bool RunGame();
