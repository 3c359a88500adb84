#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"
#include "game/menu/CEScreenParts.h"

class OXmlData;

// Asks whether the wallpaper shown should become the desktop's background;
// either answer goes back to the wallpaper viewer.
class OCEWallpapersSetMenu : public OMenuScreen {
public:
    // Wider desktops get the wide picture.
    static constexpr float kWideAspectRatio = 1.4f;
    static constexpr const char* kWideSize = "1366_768";
    static constexpr const char* kNarrowSize = "1024_768";

    ~OCEWallpapersSetMenu() override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData, int32_t wallpaperNum);
    // The file of the wallpaper in the size that suits the desktop, from the
    // home folder, as the desktop's background; nothing when the file is
    // missing. A refusal is logged and otherwise ignored.
    void SetWallpaper();
    // The wallpaper file below the home folder for a desktop of that aspect
    // ratio.
    static std::string WallpaperPath(int32_t wallpaperNum, float desktopAspectRatio);

    OTextWidget PleaseConfirm;
    OPicture Line;
    OMenuButton YesButton;
    OMenuButton NoButton;
    cescreen::sBorders Borders;
    std::unique_ptr<OPicture> Picture;
    int32_t WallpaperNum = 0;
};
