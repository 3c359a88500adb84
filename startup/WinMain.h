#pragma once

// Takes the single-instance lock (once; the process holds it until it ends).
// The program does this before its entry point runs.
void TakeSingleInstanceLock();

// The game's entry point (the command line is not read): refuses a second
// copy, opens the log in the user folder, runs the game and closes the log.
// Returns the process's exit code: 1 when another copy runs or the game
// could not start, else 0.
int WinMain();
