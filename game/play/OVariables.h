#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"

// Stand-in for the game variables until their own work ("Game play 1")
// replaces it: only the values the decorations read.
class OVariables {
    O_SINGLETON(OVariables);

public:
    struct sScriptVariables {
        int32_t TextureGroup = -1;
    };

    float RainDropArea = 1.0f;    // "rain_drop_effect_px2"
    float RainDropLength = 1.0f;  // "rain_drop_effect_length_in_sec"
    sScriptVariables ScriptVariables;

private:
    OVariables() = default;
};
