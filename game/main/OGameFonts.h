#pragma once

#include <vector>

#include "engine/core/OIdx.h"

// Every font that "fonts.xml" names, made once at start-up and held until
// shut-down: no screen or dialog builds one while it shows.
class OGameFonts {
public:
    OGameFonts() = default;
    OGameFonts(const OGameFonts&) = delete;
    OGameFonts& operator=(const OGameFonts&) = delete;

    // Holds each font of the font properties once (ids that share a file
    // and size share the font); fonts that cannot be loaded are left out, as
    // are those held already.
    void Load();
    // Gives back what Load holds.
    void Release();

private:
    std::vector<OIdx> VectorFonts;
    std::vector<OIdx> ImageFonts;
};
