#pragma once

#include <cstddef>

// System tools of the platform classes.
class KMiscTools {
public:
    // The engine layer's own log: lines "hh:mm:ss: message\n" kept in an
    // 8192-byte memory buffer (the first 8192 bytes of all lines). Callers
    // write the same text to the game log themselves.
    static void log(const char* format, ...);

    // What the memory log holds so far (for diagnostics and tests).
    static const char* getMemoryLog(size_t* length);
};
