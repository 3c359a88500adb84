#pragma once

// Writes the system report, seeds the random generator and runs the
// registered game object (New, state 1, main loop, Delete) under the crash
// guard. A crash or an escaping C++ exception is logged and then left to
// end the process.
void RunGame();
