#pragma once

#include <string>

#include "engine/core/OVector2.h"

class OGameSaver;

// An item flying along a cubic curve from where it was picked up into its
// HUD button, as the ability panel and the journal books keep it.
struct sFlightItem {
    bool IsValid() const { return !Name.empty(); }

    std::string Name;  // also the id of the item's button in the layout
    bool Visible = false;
    OVector2 Start;
    OVector2 End;
    OVector2 Control1;
    OVector2 Control2;
    float T = 0.0f;  // progress along the curve; 1 is at rest
    OVector2 Pos;
};

// From below the screen point down, then into `end` from above.
void SetFlightPath(sFlightItem& item, OVector2 from, OVector2 end);
// The curve, the progress and the current point.
void SaveFlight(OGameSaver& saver, const sFlightItem& item);
// Throws `badProgress` for a progress outside 0..1, which would stop the
// program in the curve.
void LoadFlight(OGameSaver& saver, sFlightItem& item, const char* badProgress);
