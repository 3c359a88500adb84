#pragma once

// Lines of the OpenGL backend go to the engine layer's memory log and, when
// the game log exists, to it at level 0. The format carries its own
// "OpenGL: " prefix.
void KGLLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
