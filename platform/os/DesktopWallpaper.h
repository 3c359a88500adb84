#pragma once

#include <string>

// The desktop's background picture. Windows set it through the shell's
// desktop object in four steps; the answer names the step that failed, so
// that the caller can say which one.
namespace os {

enum class WallpaperResult {
    Done,
    InitFailed,         // the object system could not start
    DesktopUnavailable, // no desktop object to ask
    SetFailed,          // the picture was refused
    OptionsFailed,      // the placement was refused
    ApplyFailed,        // the change could not be applied
};

using DesktopWallpaperSetter = WallpaperResult (*)(const std::string& path, bool stretch);

// Makes the picture file at path the desktop's background, stretched over
// the desktop when asked. This system has no desktop object to ask, so the
// default answers DesktopUnavailable and leaves the desktop alone; no
// program is started for it.
WallpaperResult SetDesktopWallpaper(const std::string& path, bool stretch);

// Installs a setter in place of the default; null restores the default.
void SetDesktopWallpaperSetter(DesktopWallpaperSetter setter);

}  // namespace os
