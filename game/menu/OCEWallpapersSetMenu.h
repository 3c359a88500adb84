#pragma once

#include <cstdint>

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the screen that shows one wallpaper until it is built: it
// posts the wallpapers' event (182) at once, as its back button would.
class OCEWallpapersSetMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData, int32_t wallpaper) {
        Wallpaper = wallpaper;
        CreateAndMoveOn(parent, GAME_EVENT_MENU_WALLPAPERS);
    }

    int32_t Wallpaper = 0;
};
