#pragma once

#include <cstdint>

#include "game/menu/OCEPictureViewer.h"

class OXmlData;

// The wallpaper the viewer shows, 1..10. It lives as long as the program,
// so the viewer opens again where it was left.
inline int32_t WallpaperNum = 1;

// Pages through the wallpapers, round from the last to the first; "set"
// asks to make the shown one the desktop's background.
class OCEWallpapersMenu : public OCEPictureViewer {
public:
    static constexpr int32_t kWallpaperCount = 10;

    OCEWallpapersMenu() : OCEPictureViewer({"wallpapers_menu", kWallpaperCount, &WallpaperNum}) {}
    ~OCEWallpapersMenu() override;
    // Set, then the viewer's own buttons.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OMenuButton SetButton;
};
