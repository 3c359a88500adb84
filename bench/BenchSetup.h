#pragma once

// What the benchmarks that open the game's window share: its size, a
// temporary home folder for generated data and the window's parameters.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/_include/CreateEngine.h"

namespace bench {

constexpr int kGameWidth = 1366, kGameHeight = 854;

// A new, empty folder below the system's temporary folder; empty, with the
// reason printed, when none can be made.
inline std::filesystem::path MakeTempHome(const char* name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::string pattern = folder.concat("_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return {};
    }
    return pattern;
}

// The parameters of one game-sized window. No window manager hands out the
// focus under a virtual display, so the game is also told it has it. Nobody
// listens to a benchmark, and its temporary home holds no texts for the
// no-sound warning: sound goes to the null device unless a driver is chosen.
inline sEngineParams GameWindowParams(const char* title) {
    setenv("GAME_ASSUME_FOREGROUND", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sEngineParams params;
    params.WindowParams.emplace_back();
    params.WindowParams.back().Width = kGameWidth;
    params.WindowParams.back().Height = kGameHeight;
    params.WindowParams.back().Title = title;
    return params;
}

}  // namespace bench
