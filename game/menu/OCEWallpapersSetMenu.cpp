/*
 * Asks the player to confirm a wallpaper, showing the chosen number's picture under the viewer's
 * own gui id, in a frame with yes and no. Yes builds the file path from the language and the
 * desktop's shape, hands it to the platform's wallpaper call and logs any failure. Either button
 * then posts the event back to the wallpapers viewer.
 */
#include "game/menu/OCEWallpapersSetMenu.h"

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/_include/IEngine.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "platform/os/DesktopWallpaper.h"

namespace {

// The line logged for a refusal; null for success.
const char* FailureLine(os::WallpaperResult result) {
    // Every result but Done names the step that failed, for the log.
    switch (result) {
        case os::WallpaperResult::Done: return nullptr;
        case os::WallpaperResult::InitFailed: return "Failed: CoInitialize";
        case os::WallpaperResult::DesktopUnavailable: return "Failed: CoCreateInstance";
        case os::WallpaperResult::SetFailed: return "Failed: SetWallpaper";
        case os::WallpaperResult::OptionsFailed: return "Failed: SetWallpaperOptions";
        case os::WallpaperResult::ApplyFailed: return "Failed: ApplyChanges";
    }
    return nullptr;
}

}  // namespace

OCEWallpapersSetMenu::~OCEWallpapersSetMenu() = default;

void OCEWallpapersSetMenu::Create(OWidget* parent, OXmlData* guiData, int32_t wallpaperNum) {
    WallpaperNum = wallpaperNum;
    OpenScreen(parent);
    PleaseConfirm.Create(this, guiData, "wallpapers_set_menu_please_confirm");
    Line.Create(this, guiData, nullptr, "wallpapers_set_menu_line", nullptr);
    YesButton.Create(this, guiData, nullptr, "wallpapers_set_menu_yes_button");
    NoButton.Create(this, guiData, nullptr, "wallpapers_set_menu_no_button");
    Borders.Create(this, guiData, "wallpapers_set_menu");
    // The viewer's id format is used, so the picture is the one just shown there.
    Picture = cescreen::MakeNumberedPicture(this, guiData, "wallpapers_menu_picture_%02u", WallpaperNum);
    SetKeyFocus();
}

std::string OCEWallpapersSetMenu::WallpaperPath(int32_t wallpaperNum, float desktopAspectRatio) {
    // A ratio strictly wider than kWideAspectRatio takes the wide size; an equal ratio takes the
    // narrow one.
    const char* size = desktopAspectRatio > kWideAspectRatio ? kWideSize : kNarrowSize;
    // The file sits under a folder named for the game's language, with the number written in two
    // digits.
    const std::string relative = String_Format("wallpapers_%s/Emberhollow_Wistmere_%02u_%s.jpg", OCore::Language.c_str(),
                                               static_cast<unsigned>(wallpaperNum), size);
    return OFileSystem::MakeHomePath(relative.c_str(), false);
}

// Windows wanted backslashes in the path; this system takes it as made.
void OCEWallpapersSetMenu::SetWallpaper() {
    const std::string path = WallpaperPath(WallpaperNum, gEngine->GetScreenAspectRatio());
    // A missing file for this language or size is skipped without a log line.
    if (!OFileSystem::FileExists(path.c_str())) return;
    if (const char* failure = FailureLine(os::SetDesktopWallpaper(path, true))) O_LOG(0, "%s", failure);
}

bool OCEWallpapersSetMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (sender == &YesButton) {
        SetWallpaper();
    } else if (sender != &NoButton) {
        return false;
    }
    // Yes and no both return to the wallpapers viewer.
    Post(GAME_EVENT_MENU_WALLPAPERS);
    return true;
}
