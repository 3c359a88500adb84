/*
 * Forwards wallpaper requests to an installed setter, else to a default that always answers
 * DesktopUnavailable.
 */
#include "platform/os/DesktopWallpaper.h"

namespace os {

namespace {

WallpaperResult NoDesktopObject(const std::string&, bool) { return WallpaperResult::DesktopUnavailable; }

DesktopWallpaperSetter gSetter = nullptr;

}  // namespace

WallpaperResult SetDesktopWallpaper(const std::string& path, bool stretch) {
    // The setter is chosen on each call, so a later install takes effect at once.
    return (gSetter ? gSetter : NoDesktopObject)(path, stretch);
}

void SetDesktopWallpaperSetter(DesktopWallpaperSetter setter) { gSetter = setter; }

}  // namespace os
