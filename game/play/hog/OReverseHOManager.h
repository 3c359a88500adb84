#pragma once

#include "engine/core/Singleton.h"
#include "game/play/hog/OHOBarScenes.h"
#include "game/play/hog/OReverseHOBar.h"

// The reverse hidden-object scenes: per scene entered, the bar the player
// empties into the picture.
class OReverseHOManager : public OHOBarScenes<OReverseHOBar> {
    O_SINGLETON(OReverseHOManager);

public:
    using sInventoryData = OReverseHOBar;
    using sItem = OItemBar::sItem;
};
