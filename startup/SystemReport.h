#pragma once

// Writes the ten-line system report (processors, memory, operating system,
// date, displays, desktop, DPI, an empty line) to the game log.
void LogSystemInformation();
