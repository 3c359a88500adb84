#pragma once

// One line of the platform classes: to the engine layer's memory log and,
// when the game log exists, to it at level 0 without context. The text
// carries its own prefix ("OpenGL: ", "Resource: ", "KVideo: ", ...).
void platformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
