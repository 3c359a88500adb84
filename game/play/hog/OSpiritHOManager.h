#pragma once

#include "engine/core/Singleton.h"
#include "game/play/hog/OHOBarScenes.h"
#include "game/play/hog/OSpiritHOBar.h"

// The spirit hidden-object scenes: per scene entered, the bar of silhouettes
// the player fills with the objects found and delivers from.
class OSpiritHOManager : public OHOBarScenes<OSpiritHOBar> {
    O_SINGLETON(OSpiritHOManager);

public:
    using sInventoryData = OSpiritHOBar;
    using sItem = OSpiritHOBar::sItem;
};
