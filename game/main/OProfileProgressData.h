#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"

// Stand-in for a chapter set's progress until the progress file is built: it
// reads the map list and keeps the flags the game window and the cut-scenes
// use. Nothing is saved yet.
class OProfileProgressData {
public:
    struct sMapProgress {
        static constexpr int32_t STATE_INACTIVE = 0;
        int32_t State = STATE_INACTIVE;
    };

    // Reads the map list (root "progress", element "maps"); fatal when the
    // file cannot be loaded or lists no map.
    void Create(const char* fileName);
    // The id of the selected map; empty when none is selected.
    std::string GetSelectedMapID() const;

    std::string FileName;
    bool ChapterStarted = false;
    OIdx SelectedMapIdx = -1;
    int32_t CutsceneNumber = 0;
    std::vector<std::string> MapsData;
    std::vector<sMapProgress> MapsProgress;
};
