/*
 * Computes where the game area lands on the screen and how pointer positions map back into game
 * pixels. computeLayout fills a KGLLayout from the fullscreen flag and desktop size. Windowed play
 * draws 1:1. Full screen either scales uniformly to fit one desktop dimension and centres the
 * other, or stretches both axes over the desktop. cursorArea derives the inverse mapping from the
 * same fields, so it reflects whichever of computeLayout or resetToWindowed ran last.
 */
#include "platform/gl/KGLLayout.h"

#include "platform/resource/KPlatformLog.h"

#include <cmath>


// Also puts the mode back to the game size, which computeLayout expects on entry.
void KGLLayout::resetToWindowed() {
    scaleX = scaleY = 1;
    actualWidth = gameWidth;
    actualHeight = gameHeight;
    offsetX = offsetY = 0;
    mapped = false;
    modeWidth = gameWidth;
    modeHeight = gameHeight;
}

// A game drawn larger than itself is mapped too, whether the game draws its
// own cursor or not: the pointer may be anywhere on the screen.
KGLLayout::CursorArea KGLLayout::cursorArea() const {
    CursorArea a;
    if (!mapped) {
        a.rect = os::CursorRect{0, 0, gameWidth, gameHeight};
        return a;
    }
    // The rectangle covers only the drawn game area, not the bars beside or above it.
    a.rect = os::CursorRect{offsetX, offsetY, offsetX + actualWidth, offsetY + actualHeight};
    a.offsetX = offsetX;
    a.offsetY = offsetY;
    // Inverse of the drawing scale: a 640-wide game shown 1440 wide gives 0.444 game pixels per
    // screen pixel.
    a.scaleX = static_cast<float>(gameWidth) / static_cast<float>(actualWidth);
    a.scaleY = static_cast<float>(gameHeight) / static_cast<float>(actualHeight);
    a.gameAreaOnScreen = true;
    return a;
}

void computeLayout(KGLLayout& l, bool fullScreen, bool aspectCorrection,
                   int32_t desktopWidth, int32_t desktopHeight, bool quiet, const char* prefix) {
    l.scaleX = l.scaleY = 1;
    l.actualWidth = l.gameWidth;
    l.actualHeight = l.gameHeight;
    l.offsetX = l.offsetY = 0;
    l.mapped = false;
    l.aspectCorrected = false;
    if (!fullScreen) return;

    // Both heights must be non-zero here for the aspects to be finite.
    const float gameAspect = static_cast<float>(l.gameWidth) / static_cast<float>(l.gameHeight);
    const float desktopAspect = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);

    if (aspectCorrection) {
        // Wide: the desktop's aspect is at least the game's but under 2, e.g. a 4:3 game on
        // 1920x1080 (1.78). Narrow: the desktop is narrower than the game by more than 0.01 yet
        // wider than square, e.g. 1280x1024 (1.25). Anything else keeps the 1:1 layout and the
        // game-sized mode.
        const bool wide = gameAspect <= desktopAspect && desktopAspect < 2;
        const bool narrow = !wide && desktopAspect < gameAspect - 0.01f && desktopAspect > 1;
        if (!wide && !narrow) {
            if (!quiet) platformLog("%s: desktop dimensions are %dx%d: 4:3 screen", prefix, desktopWidth, desktopHeight);
            return;
        }
        if (!quiet)
            platformLog("%s: desktop dimensions are %dx%d: %s", prefix, desktopWidth, desktopHeight,
                   wide ? "widescreen" : "narrow");
        l.mapped = true;
        l.aspectCorrected = wide;
        // Wide fits the height and centres horizontally; narrow fits the width and centres
        // vertically. For a 640x480 game on 1920x1080 the scale is 2.25, the area 1440x1080 and
        // offsetX (1920-1440)/2 = 240.
        const float scale = wide ? static_cast<float>(desktopHeight) / static_cast<float>(l.gameHeight)
                                 : static_cast<float>(desktopWidth) / static_cast<float>(l.gameWidth);
        l.scaleX = l.scaleY = scale;
        l.actualWidth = static_cast<int32_t>(std::floor(scale * static_cast<float>(l.gameWidth)));
        l.actualHeight = static_cast<int32_t>(std::floor(scale * static_cast<float>(l.gameHeight)));
        if (wide)
            l.offsetX = (desktopWidth - l.actualWidth) / 2;
        else
            l.offsetY = (desktopHeight - l.actualHeight) / 2;
        // Both mapped branches switch the display mode to the desktop size; the early return above
        // leaves the game size the caller passed in.
        l.modeWidth = desktopWidth;
        l.modeHeight = desktopHeight;
        if (!quiet)
            platformLog("%s: enabling 4:3 aspect correction, actual game window resized to %dx%d", prefix,
                   l.actualWidth, l.actualHeight);
        return;
    }

    if (!quiet) platformLog("%s: actual game window: %d x %d", prefix, l.gameWidth, l.gameHeight);
    // The axes scale separately; aspectCorrected is set only when the two aspects differ by more
    // than 0.01.
    l.aspectCorrected = std::fabs(gameAspect - desktopAspect) > 0.01f;
    l.mapped = true;
    l.scaleX = static_cast<float>(desktopWidth) / static_cast<float>(l.gameWidth);
    l.scaleY = static_cast<float>(desktopHeight) / static_cast<float>(l.gameHeight);
    l.actualWidth = desktopWidth;
    l.actualHeight = desktopHeight;
    l.modeWidth = desktopWidth;
    l.modeHeight = desktopHeight;
    if (!quiet)
        platformLog("%s: disabling 4:3 aspect correction, actual game window resized to %dx%d", prefix,
               l.actualWidth, l.actualHeight);
}
