#pragma once

// One line of the resource layer: to the engine layer's memory log and to the
// game log at level 0. The caller's text carries the "Resource: " prefix.
void resourceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
